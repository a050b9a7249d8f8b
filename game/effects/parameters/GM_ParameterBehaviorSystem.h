// The registry of behaviour types by value kind, and the null behaviour that consumes the data of a
// behaviour that cannot be made.
#pragma once
#include "game/effects/parameters/GM_ParameterBehaviorKinds.h"

#include <cstring>
#include <vector>

// Reads and discards; gives 0.
class gmIntBehavior_Null : public gmIntBehavior {
 public:
  explicit gmIntBehavior_Null(gmParameterBehaviorType* type);
  int GetCurrentValue(float) override { return 0; }

 private:
  gmParameterSlot m_slots[1];
};

class gmParameterBehaviorSystem {
 public:
  gmParameterBehaviorSystem();
  ~gmParameterBehaviorSystem();
  gmParameterBehaviorSystem(const gmParameterBehaviorSystem&) = delete;
  gmParameterBehaviorSystem& operator=(const gmParameterBehaviorSystem&) = delete;

  static gmParameterBehaviorSystem* GetInstance() { return m_instance; }

  // The system owns the types from now on.
  void RegisterIntBehaviorType(gmIntBehaviorType* type) { m_int.push_back(type); }
  void RegisterFloatBehaviorType(gmFloatBehaviorType* type) { m_float.push_back(type); }
  void RegisterVector2DBehaviorType(gmVector2DBehaviorType* type) { m_vector2D.push_back(type); }
  void RegisterVector3DBehaviorType(gmVector3DBehaviorType* type) { m_vector3D.push_back(type); }

  // The first type of the kind whose display name is exactly the name; null when none.
  gmParameterBehaviorType* GetIntBehaviorType(const char* name) const { return Find(m_int, name); }
  gmParameterBehaviorType* GetFloatBehaviorType(const char* name) const { return Find(m_float, name); }
  gmParameterBehaviorType* GetVector2DBehaviorType(const char* name) const { return Find(m_vector2D, name); }
  gmParameterBehaviorType* GetVector3DBehaviorType(const char* name) const { return Find(m_vector3D, name); }
  gmParameterBehaviorType* GetVector4DBehaviorType(const char* name) const { return Find(m_vector4D, name); }

  gmParameterBehavior* GetNullBehavior() const { return m_null; }

  // The registered types of each kind in registration order.
  const std::vector<gmIntBehaviorType*>& GetIntBehaviorTypes() const { return m_int; }
  const std::vector<gmFloatBehaviorType*>& GetFloatBehaviorTypes() const { return m_float; }
  const std::vector<gmVector2DBehaviorType*>& GetVector2DBehaviorTypes() const { return m_vector2D; }
  const std::vector<gmVector3DBehaviorType*>& GetVector3DBehaviorTypes() const { return m_vector3D; }

 private:
  template <typename T>
  static gmParameterBehaviorType* Find(const std::vector<T*>& list, const char* name) {
    for (T* type : list)
      if (std::strcmp(type->GetName(), name) == 0) return type;
    return nullptr;
  }

  std::vector<gmIntBehaviorType*> m_int;
  std::vector<gmFloatBehaviorType*> m_float;
  std::vector<gmVector2DBehaviorType*> m_vector2D;
  std::vector<gmVector3DBehaviorType*> m_vector3D;
  std::vector<gmParameterBehaviorType*> m_vector4D;
  gmIntBehavior_Null* m_null;
  static gmParameterBehaviorSystem* m_instance;
};
