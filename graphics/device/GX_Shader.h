// A shader of the console device: one VU1 program plus the context it needs, with the context sources whose
// data it uploads before it draws and the addresses the shader manager gives program and context.
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/device/GX_SharedObject.h"

#include <vector>

// A block of shader context data that shaders upload: shared, not owned by the shaders that list it. Its
// change bit (0 until a shader group that uses it is loaded) goes into the shader manager's change word
// whenever whoever owns the data changes it.
class gxShaderContextSourceBase : public gxSharedObject {
 public:
  explicit gxShaderContextSourceBase(void* data = nullptr) : m_data(data) {}
  ~gxShaderContextSourceBase() override;

  void* GetDataPointer() const { return m_data; }
  void SetDataPointer(void* data) { m_data = data; }
  unsigned int GetChangeBit() const { return m_changeBit; }
  void SetChangeBit(unsigned int bit) { m_changeBit = bit; }
  // g_shaderSourceChanges |= the change bit.
  void MarkChanged() const;

 private:
  void* m_data;
  unsigned int m_changeBit = 0;
};

// The typed source over one context record.
template <class T>
class gxShaderContextSource : public gxShaderContextSourceBase {
 public:
  explicit gxShaderContextSource(T* data) : gxShaderContextSourceBase(data) {}
  T* GetData() const { return static_cast<T*>(GetDataPointer()); }
};

class gxShader : public gxSharedResource<11> {
 public:
  static constexpr int kNoContextSlot = -1;

  // No context sources, context slot -1, program address -1, named "<unnamed shader>".
  gxShader();
  ~gxShader() override;

  // Appends the source to the list the shader uploads from; the source is not owned.
  void AddContextSource(gxShaderContextSourceBase* source);
  int GetContextSourceCount() const { return static_cast<int>(m_contextSources.size()); }
  gxShaderContextSourceBase* GetContextSource(int index) const {
    return m_contextSources[static_cast<std::size_t>(index)];
  }

  // Uploads the shader's context to VU1 in the current display list; the base has none.
  virtual void LoadContext();

  int GetType() const { return m_type; }
  void SetType(int type) { m_type = type; }
  // VU1 quadword address of the context for the current active list.
  int GetContextSlot() const { return m_contextSlot; }
  void SetContextSlot(int slot) { m_contextSlot = slot; }
  // Context size in quadwords.
  int GetContextSize() const { return m_contextSize; }
  void SetContextSize(int quadwords) { m_contextSize = quadwords; }
  // When non-zero the context always lives at this address.
  int GetFixedContextAddress() const { return m_fixedContextAddress; }
  void SetFixedContextAddress(int address) { m_fixedContextAddress = address; }
  // VU1 micro-memory address (doublewords) of the program while its group is loaded, else -1.
  int GetProgramAddress() const { return m_programAddress; }
  void SetProgramAddress(int address) { m_programAddress = address; }
  // OR of the sources' change bits, set when the shader's group is loaded.
  unsigned int GetSourceMask() const { return m_sourceMask; }
  void SetSourceMask(unsigned int mask) { m_sourceMask = mask; }
  // The program's id in the micro manager (0 until registered).
  int GetID() const { return m_id; }
  void SetID(int id) { m_id = id; }
  const qorString& GetName() const { return m_name; }
  void SetName(const char* name) { m_name = name ? name : ""; }

 private:
  int m_type = 0;
  int m_contextSize = 0;
  int m_contextSlot = kNoContextSlot;
  int m_fixedContextAddress = 0;
  int m_programAddress = -1;
  std::vector<gxShaderContextSourceBase*> m_contextSources;
  unsigned int m_sourceMask = 0;
  qorString m_name;
  int m_id = 0;
};
