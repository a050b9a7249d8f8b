// The level's effects by name: each effect file is loaded on the first request and kept, under a handle
// that stays where it is, until the archive goes at level end. Names match without regard to case.
#pragma once
#include "foundation/support/QOR_MemoryManager.h"
#include "game/effects/parameters/GM_ParameterTypes.h"

#include <map>
#include <string>

class gmDataDrivenEffect;
class gmDataDrivenEffectInstance;
class gmDDE_MeshList;
class gmEffectSceneNode;

// True while the archive makes, copies or destroys handles; anything else doing so is fatal.
extern bool g_onlyTheArchiveCan;

class gmDataDrivenEffectHandle {
 public:
  gmDataDrivenEffectHandle();
  gmDataDrivenEffectHandle(const gmDataDrivenEffectHandle& other);
  gmDataDrivenEffectHandle& operator=(const gmDataDrivenEffectHandle&) = delete;
  // Deletes the effect.
  ~gmDataDrivenEffectHandle();

  gmDataDrivenEffect* GetEffect() const { return m_effect; }
  void SetEffect(gmDataDrivenEffect* effect) { m_effect = effect; }

  // Null for an empty handle; `host` null is the default effect scene node. The caller owns the instance.
  gmDataDrivenEffectInstance* CreateInstance_Internal(void* parameters, gmEffectSceneNode* host) const;
  // `parameters` is laid out as the slots of the actual list the effect was asked for, position first.
  template <typename T>
  gmDataDrivenEffectInstance* CreateInstance(T& parameters, gmEffectSceneNode* host = nullptr) const {
    return CreateInstance_Internal(&parameters, host);
  }

 private:
  gmDataDrivenEffect* m_effect = nullptr;
};

class gmDataDrivenEffectArchive {
 public:
  // Older name of the handle.
  using Effect = gmDataDrivenEffectHandle;

  gmDataDrivenEffectArchive();
  ~gmDataDrivenEffectArchive();
  gmDataDrivenEffectArchive(const gmDataDrivenEffectArchive&) = delete;
  gmDataDrivenEffectArchive& operator=(const gmDataDrivenEffectArchive&) = delete;

  // Null before the effect system has made it and after it has gone.
  static gmDataDrivenEffectArchive* GetInstance() { return s_instance; }

  // The handle of the name, loading the effect the first time (and again after a failed load). A loaded
  // effect keeps the actual list, flag and meshes it was first asked with; the effect takes the mesh list.
  const gmDataDrivenEffectHandle* GetEffect(const std::string& name, const gmParameterDescription* actual,
                                            bool flag = false, gmDDE_MeshList* meshes = nullptr);
  // For callers whose blocks are not laid out as slots yet: the effect has no actual list, so its
  // instances fill nothing in the block and are never drawn.
  const gmDataDrivenEffectHandle* GetEffect(const std::string& name, const char* legacyDescription);
  // Without loading; null when never asked for.
  const gmDataDrivenEffectHandle* FindEffect(const std::string& name) const;
  int GetEntryCount() const { return static_cast<int>(m_effects.size()); }

 private:
  struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  std::map<std::string, gmDataDrivenEffectHandle, CaseInsensitiveLess> m_effects;
  qorAllocateCallback m_allocate;
  qorDeallocateCallback m_deallocate;
  static gmDataDrivenEffectArchive* s_instance;
};
