/*
 * Loads effects on request and keeps them in a map of handles until the archive is destroyed.
 * GetEffect switches to the archive's memory callbacks, takes the guard, loads the effect if its
 * handle is empty, then undoes both. The handle's constructors and destructor stop the program
 * unless the guard is held, so handles live only in the map. Map entries do not move, which keeps
 * returned handle pointers and the key strings used as effect names valid.
 */
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

#include <memory>
#include <strings.h>

gmDataDrivenEffectArchive* gmDataDrivenEffectArchive::s_instance = nullptr;
bool g_onlyTheArchiveCan = false;

namespace {
// The effect being loaded, for the report of a request made during its load.
const char* s_loading = nullptr;

void RequireGuard(const char* what) {
  if (g_onlyTheArchiveCan) return;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("Only the effect archive can %s a handle\n", what));
  qorFatalErrorMinimal();
}

// The guard does not nest. If loading effect A leads to a request for B, the program stops here
// and reports both names.
void TakeGuard(const char* name) {
  if (g_onlyTheArchiveCan) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Effect \"%s\" asked for while effect \"%s\" loads\n", name, s_loading != nullptr ? s_loading : "?"));
    qorFatalErrorMinimal();
  }
  g_onlyTheArchiveCan = true;
}

void ReleaseGuard() {
  if (!g_onlyTheArchiveCan) {
    qorPlatformOutputDebugString("The effect archive's guard was not held\n");
    qorFatalErrorMinimal();
  }
  g_onlyTheArchiveCan = false;
}
}  // namespace

gmDataDrivenEffectHandle::gmDataDrivenEffectHandle() { RequireGuard("make"); }

gmDataDrivenEffectHandle::gmDataDrivenEffectHandle(const gmDataDrivenEffectHandle& other) : m_effect(other.m_effect) {
  RequireGuard("copy");
}

gmDataDrivenEffectHandle::~gmDataDrivenEffectHandle() {
  RequireGuard("destroy");
  delete m_effect;
}

gmDataDrivenEffectInstance* gmDataDrivenEffectHandle::CreateInstance_Internal(void* parameters,
                                                                              gmEffectSceneNode* host) const {
  if (m_effect == nullptr) return nullptr;
  return new gmDataDrivenEffectInstance(m_effect, static_cast<gmParameterSlot*>(parameters), host);
}

bool gmDataDrivenEffectArchive::CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
  // "Fire" and "FIRE" are each not less than the other, so they share one entry, whose key keeps
  // the spelling of the first request.
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

gmDataDrivenEffectArchive::gmDataDrivenEffectArchive() {
  s_instance = this;
  // The setter returns the previous callback, so setting null and then putting the result back is
  // how the current one is read.
  m_allocate = qorSetAllocateCallback(nullptr);
  qorSetAllocateCallback(m_allocate);
  m_deallocate = qorSetDeallocateCallback(nullptr);
  qorSetDeallocateCallback(m_deallocate);
}

gmDataDrivenEffectArchive::~gmDataDrivenEffectArchive() {
  // Clearing the map destroys handles, which needs the guard. It has to happen in this body, since
  // the map's own destructor runs after the guard is released.
  TakeGuard("(archive shut-down)");
  if (s_instance == this) s_instance = nullptr;
  m_effects.clear();
  ReleaseGuard();
}

const gmDataDrivenEffectHandle* gmDataDrivenEffectArchive::GetEffect(const std::string& name,
                                                                     const gmParameterDescription* actual, bool flag,
                                                                     gmDDE_MeshList* meshes) {
  // The map entry and the effect are made under the callbacks captured at construction, whatever
  // the caller has set; the caller's are put back before returning.
  const qorAllocateCallback callerAllocate = qorSetAllocateCallback(m_allocate);
  const qorDeallocateCallback callerDeallocate = qorSetDeallocateCallback(m_deallocate);
  TakeGuard(name.c_str());
  // An existing entry is left as it is; a new one makes an empty handle, which is why the guard is
  // taken first.
  auto it = m_effects.try_emplace(name).first;
  gmDataDrivenEffectHandle& handle = it->second;
  if (handle.GetEffect() == nullptr) {
    s_loading = it->first.c_str();
    // Held here until it has loaded, so that nothing is left behind when a fatal error ends the load.
    auto effect = std::make_unique<gmDataDrivenEffect>(it->first.c_str(), actual, flag);
    if (meshes != nullptr) effect->SetSubSurfacesList(meshes);
    effect->LoadCurrentConfig();
    // Without a configuration the effect is deleted at the end of this scope, along with any mesh
    // list given to it, and the handle stays empty.
    if (effect->GetCurrentConfig() != nullptr) handle.SetEffect(effect.release());
    s_loading = nullptr;
  }
  ReleaseGuard();
  qorSetAllocateCallback(callerAllocate);
  qorSetDeallocateCallback(callerDeallocate);
  return &handle;
}

const gmDataDrivenEffectHandle* gmDataDrivenEffectArchive::GetEffect(const std::string& name, const char*) {
  // The cast selects the other overload; a bare nullptr would fit both.
  return GetEffect(name, static_cast<const gmParameterDescription*>(nullptr));
}

const gmDataDrivenEffectHandle* gmDataDrivenEffectArchive::FindEffect(const std::string& name) const {
  auto it = m_effects.find(name);
  // A handle found here can still be empty, if its load failed.
  return it != m_effects.end() ? &it->second : nullptr;
}
