/*
 * Binds an effect, a host scene node and a caller's parameter block into one running copy.
 * Construction registers the instance with the effect and makes the component instances in the
 * order of its component list; StartEffect and EndEffect then pass control to the host. Without an
 * effect there is no host and there are no component instances, so these calls only change the
 * started flag. Destruction undoes the registration before freeing the component instances.
 */
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/GM_EffectSceneNode.h"

void* g_DDE_CurrentMeshDataSource = nullptr;
bool g_DDE_allocPermanentBuffers = false;

namespace {
// The result is still null when no effect system exists, so users of m_host test it.
gmEffectSceneNode* DefaultHost(gmEffectSceneNode* host) {
  if (host != nullptr) return host;
  gmDataDrivenEffectSystem* system = gmDataDrivenEffectSystem::GetInstance();
  return system != nullptr ? system->GetDefaultEffectSceneNode() : nullptr;
}
}  // namespace

gmDataDrivenEffectInstance::gmDataDrivenEffectInstance(gmDataDrivenEffect* effect, gmParameterSlot* values,
                                                       gmEffectSceneNode* host)
    : gmParameterSender(effect != nullptr ? effect->GetActualParameterList() : nullptr, values),
      m_host(effect != nullptr ? DefaultHost(host) : nullptr),
      m_values(values),
      m_callerBlock(values),
      m_effect(effect),
      m_meshDataSource(g_DDE_CurrentMeshDataSource),
      m_permanentBuffers(g_DDE_allocPermanentBuffers) {
  if (m_effect != nullptr) {
    m_effect->AddInstance(this);
    AddInstances(m_effect);
  }
}

// Delegates with null values, then stores the block as the caller's only: GetParameters returns it
// while GetValues stays null.
gmDataDrivenEffectInstance::gmDataDrivenEffectInstance(const gmDataDrivenEffectHandle* handle, void* parameters)
    : gmDataDrivenEffectInstance(handle != nullptr ? handle->GetEffect() : nullptr, nullptr, nullptr) {
  m_callerBlock = parameters;
}

// Starts out inert, with no list given to the sender, and takes the effect only once the types
// agree. A refused instance therefore has no effect or host to notify in its destructor.
gmDataDrivenEffectInstance::gmDataDrivenEffectInstance(const gmDataDrivenEffectHandle* handle, gmParameterSlot* block,
                                                       const gmParameterDescription* actual)
    : gmParameterSender(nullptr, nullptr),
      m_host(nullptr),
      m_values(block),
      m_effect(nullptr),
      m_meshDataSource(g_DDE_CurrentMeshDataSource),
      m_permanentBuffers(g_DDE_allocPermanentBuffers),
      m_callerBlock(block) {
  gmDataDrivenEffect* effect = handle != nullptr ? handle->GetEffect() : nullptr;
  if (effect == nullptr || block == nullptr) return;
  if (!SameTypes(effect->GetActualParameterList(), actual)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Effect \"%s\": asked with another parameter list; its instance draws nothing\n", effect->GetName()));
    return;
  }
  m_effect = effect;
  m_host = DefaultHost(nullptr);
  m_effect->AddInstance(this);
  AddInstances(m_effect);
}

// Compares the terminators too, so neither list is read past its end: Vector3D, Int, None against
// Vector3D, None differs at index 1, where Int meets None. A null list equals only another null
// list.
bool gmDataDrivenEffectInstance::SameTypes(const gmParameterDescription* a, const gmParameterDescription* b) {
  if (a == nullptr || b == nullptr) return a == b;
  for (int i = 0;; ++i) {
    if (a[i].type != b[i].type) return false;
    if (a[i].type == ParameterType_None) return true;
  }
}

gmDataDrivenEffectInstance::~gmDataDrivenEffectInstance() {
  // The effect and the host are told first, while the component instances still exist, so neither
  // is left with a pointer to a half-destroyed instance.
  if (m_effect != nullptr) m_effect->NotifyInstanceDelete(this);
  if (m_host != nullptr) m_host->NotifyClearInstances(this);
  DeleteComponentInstances();
}

// Leaves an empty array and a zero count, so it can be called again or followed by AddInstances.
void gmDataDrivenEffectInstance::DeleteComponentInstances() {
  for (int i = 0; i < m_componentCount; ++i) delete m_components[i];
  delete[] m_components;
  m_components = nullptr;
  m_componentCount = 0;
}

// Overwrites m_components without freeing it, so a rebuild must call DeleteComponentInstances
// first. An empty component list leaves the members unchanged.
void gmDataDrivenEffectInstance::AddInstances(gmDataDrivenEffect* effect) {
  const auto* list = effect != nullptr ? effect->GetCurrentComponentList() : nullptr;
  if (list == nullptr || list->empty()) return;
  m_componentCount = static_cast<int>(list->size());
  m_components = new gmDataDrivenEffectComponentInstance*[m_componentCount];
  for (int i = 0; i < m_componentCount; ++i) {
    gmDataDrivenEffectComponent* component = (*list)[i];
    gmDataDrivenEffectComponentInstance* instance = component->CreateInstance();
    if (instance == nullptr) instance = new gmDataDrivenEffectComponentInstance;
    // Set for plain and derived instances alike, as CreateInstance is not relied on to link back
    // to its component.
    instance->UpdateComponentPointer(component);
    m_components[i] = instance;
  }
}

// The flag records the owner's request even when there is no host to carry it out.
void gmDataDrivenEffectInstance::StartEffect() {
  m_started = true;
  if (m_host != nullptr) m_host->StartEffect(this);
}

void gmDataDrivenEffectInstance::EndEffect() {
  m_started = false;
  if (m_host != nullptr) m_host->EndEffect(this);
}

void gmDataDrivenEffectInstance::SetVisible(bool visible) {
  if (!visible) m_previousVisible = m_visible;
  m_visible = visible;
}

void gmDataDrivenEffectInstance::SetComponentsVisible() {
  if (m_visible == m_previousVisible) return;
  for (int i = 0; i < m_componentCount; ++i) m_components[i]->SetVisible(m_visible);
}
