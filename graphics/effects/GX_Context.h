// Base of every particle-pipeline context: the owning scene node, the type index the context manager gave
// its class, and reflected member variables that effect data reads and writes by index.
#pragma once
#include <cstdint>

class gxColor;
class gxSceneNode;
class mlVector2D;
class mlVector3D;
class mlVector4D;
class gxxParticle_GraphControlBase;

// The registered kind of a reflected variable; SetVariableData copies the kind's size.
enum gxxContextMemberType : int {
  gxxContextMemberType_Bool = 0,
  gxxContextMemberType_Int = 1,
  gxxContextMemberType_Other = 2,
  gxxContextMemberType_Float = 3,
  gxxContextMemberType_Vector2D = 4,
  gxxContextMemberType_Vector3D = 5,
  gxxContextMemberType_Vector4D = 6,
  gxxContextMemberType_Color = 7,
  gxxContextMemberType_GraphControl = 8,
};

// Bytes SetVariableData copies for a kind (0 for a value outside the enumeration).
int gxxContextMemberCopySize(int kind);

class gxxContext {
 public:
  gxxContext();
  virtual ~gxxContext();
  gxxContext(const gxxContext&) = delete;
  gxxContext& operator=(const gxxContext&) = delete;

  // Registers the context's reflected members; runs only on the context manager's sample instance.
  virtual void DoRegisterMemberVariables() {}

  // Copies the kind's size from `data` into variable `index` of the context's type when `kind` is the
  // registered kind; any other kind changes nothing. An index outside the type's variables is fatal.
  void SetVariableData(int index, const void* data, gxxContextMemberType kind);

  void SetParent(gxSceneNode* owner) { m_owner = owner; }
  gxSceneNode* GetParent() const { return m_owner; }
  int GetTypeIndex() const { return m_typeIndex; }
  void SetTypeIndex(int index) { m_typeIndex = index; }
  std::uint32_t GetContextFlags() const { return m_flags; }

 protected:
  void RegisterMemberVariable(const char* name, bool& member, bool defaultValue);
  void RegisterMemberVariable(const char* name, int& member, int defaultValue, int low, int high);
  void RegisterMemberVariable(const char* name, float& member, float defaultValue, float low, float high);
  void RegisterMemberVariable(const char* name, mlVector2D& member, const mlVector2D& defaultValue,
                              const mlVector2D& low, const mlVector2D& high);
  void RegisterMemberVariable(const char* name, mlVector3D& member, const mlVector3D& defaultValue,
                              const mlVector3D& low, const mlVector3D& high);
  void RegisterMemberVariable(const char* name, mlVector4D& member, const mlVector4D& defaultValue,
                              const mlVector4D& low, const mlVector4D& high);
  void RegisterMemberVariable(const char* name, gxColor& member, const gxColor& defaultValue);
  void RegisterMemberVariable(const char* name, gxxParticle_GraphControlBase& member);

  std::uint32_t m_flags;

 private:
  gxSceneNode* m_owner = nullptr;
  int m_typeIndex = 0;
};
