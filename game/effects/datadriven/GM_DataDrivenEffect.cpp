/*
 * Loads an effect's configurations from its file and keeps its linked instances in step with them.
 * LoadCurrentConfig opens the file and SerialiseCurrentConfig reads one configuration, makes the
 * first one current and rebuilds the instances. AddInstance and NotifyInstanceDelete maintain a
 * doubly linked list that runs through the instances themselves, with m_linkedTo marking
 * membership. The configurations and the mesh list set on the effect are owned here; the instances
 * are not, so the destructor only detaches them.
 */
#include "game/effects/datadriven/GM_DataDrivenEffect.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_BufferedSerialiser.h"
#include "game/effects/datadriven/GM_DDEFileFX.h"
#include "game/effects/datadriven/GM_DDE_MeshList.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectConfig.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/GM_EffectSceneNode.h"

#include <algorithm>
#include <cstring>
#include <memory>

const char* const gmDataDrivenEffect::m_standardParameter_Position = "Position";
const char* const gmDataDrivenEffect::m_standardParameter_Orientation = "Orientation";

namespace {
// A name that would lead the file name out of the effects directory.
bool LeavesEffectsDirectory(const char* name) {
  // ".." counts anywhere in the name, so even "smoke..big" is refused.
  return std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr ||
         std::strstr(name, "..") != nullptr;
}
}  // namespace

gmDataDrivenEffect::gmDataDrivenEffect(const char* name, const gmParameterDescription* actual, bool keep)
    : m_name(name), m_actual(actual), m_keep(keep) {
  if (gmDataDrivenEffectSystem* system = gmDataDrivenEffectSystem::GetInstance()) system->RegisterEffect(this);
}

gmDataDrivenEffect::~gmDataDrivenEffect() {
  ClearConfigList();
  // NotifyInstanceDelete moves m_firstInstance on, which is what ends this loop. The instance
  // object itself is left to its owner, stripped of its components and of its pointers to the
  // effect and host.
  while (gmDataDrivenEffectInstance* instance = m_firstInstance) {
    NotifyInstanceDelete(instance);
    if (instance->m_host != nullptr) instance->m_host->NotifyClearInstances(instance);
    instance->DeleteComponentInstances();
    instance->m_effect = nullptr;
    // Its host may go with the level before the instance's owner deletes it.
    instance->m_host = nullptr;
  }
  if (gmDataDrivenEffectSystem* system = gmDataDrivenEffectSystem::GetInstance()) system->UnregisterEffect(this);
  delete m_subSurfaces;
}

void gmDataDrivenEffect::LoadCurrentConfig() {
  if (LeavesEffectsDirectory(m_name)) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("Effect name \"%s\" leaves the effects directory: not loaded\n", m_name));
    return;
  }
  // Set for the whole read so that gmDDE_FatalBadData can name the effect file; the inner scope
  // closes the file before the name is put back.
  g_currentDDEFileName = m_name;
  {
    utBufferedSerialiser file(gmDDE_EffectBinaryPathname(m_name), utBufferedSerialiser::Mode_Binary, true);
    if (file.IsGood() && file.GetSerialiser() != nullptr) SerialiseCurrentConfig(*file.GetSerialiser());
  }
  g_currentDDEFileName = "<no file>";
}

void gmDataDrivenEffect::SerialiseCurrentConfig(pkSerialiser& s) {
  Serialise(s, false);
  m_currentConfig = m_configs.empty() ? nullptr : m_configs.front();
  m_currentComponents = m_currentConfig != nullptr ? &m_currentConfig->GetComponents() : nullptr;
  UpdateInstances();
}

// `all` matters only when reading: false appends just the first stored configuration, true refills
// the ones already held or, if there are none, creates them from the file.
void gmDataDrivenEffect::Serialise(pkSerialiser& s, bool all) {
  gmDDEFileFX file(s);
  gmDDEFileFX_FileStart start;
  gmDDE_MeshList* meshes = GetSubSurfacesList();
  if (!s.Input()) {
    start.configCount = static_cast<int>(m_configs.size());
    file.SerialiseFileStart(&start);
    // The current configuration is written first because SerialiseCurrentConfig reads only the
    // first one back. With A, B and C held and B current, the file order is B, A, C.
    if (m_currentConfig != nullptr) m_currentConfig->Serialise(&file, s, m_actual, true, meshes);
    for (gmDataDrivenEffectConfig* config : m_configs)
      if (config != m_currentConfig) config->Serialise(&file, s, m_actual, true, meshes);
    return;
  }
  file.SerialiseFileStart(&start);
  if (!all) {
    if (start.configCount < 1) return;
    // Held until it is read: bad data ends on the fatal path inside its Serialise.
    std::unique_ptr<gmDataDrivenEffectConfig> config(new gmDataDrivenEffectConfig(this, &s));
    config->Serialise(&file, s, m_actual, false, meshes);
    m_configs.push_back(config.release());
    return;
  }
  if (!m_configs.empty()) {
    // Refilling in place keeps m_currentConfig and m_currentComponents pointing at live objects.
    // The shorter count decides: with two held and three in the file, two are read.
    for (int i = 0; i < static_cast<int>(m_configs.size()) && i < start.configCount; ++i)
      m_configs[i]->Serialise(&file, s, m_actual, true, meshes);
    return;
  }
  // The stream is tested each time round, so a failed read stops further configurations from being
  // made.
  for (int i = 0; i < start.configCount && s.Good(); ++i) {
    std::unique_ptr<gmDataDrivenEffectConfig> config(new gmDataDrivenEffectConfig(this, &s));
    config->Serialise(&file, s, m_actual, true, meshes);
    m_configs.push_back(config.release());
  }
}

void gmDataDrivenEffect::UpdateInstances() {
  for (gmDataDrivenEffectInstance* instance = m_firstInstance; instance != nullptr;
       instance = instance->m_nextOfEffect) {
    // These two globals carry the instance's own settings through its rebuild and are reset
    // afterwards, so that they do not carry over to component instances made elsewhere.
    g_DDE_CurrentMeshDataSource = instance->m_meshDataSource;
    g_DDE_allocPermanentBuffers = instance->m_permanentBuffers;
    // Taken before the clearing and rebuilding below, because the restart depends on the state the
    // instance had before them.
    const bool wasRunning = instance->m_state == gmDataDrivenEffectInstance::State_Running;
    if (instance->m_host != nullptr) instance->m_host->NotifyClearInstances(instance);
    instance->DeleteComponentInstances();
    instance->AddInstances(this);
    g_DDE_CurrentMeshDataSource = nullptr;
    g_DDE_allocPermanentBuffers = false;
    if (wasRunning && instance->m_host != nullptr) instance->m_host->StartEffect(instance);
    instance->m_instancesRebuilt = true;
  }
}

void gmDataDrivenEffect::Optimise(unsigned int& flags, gmEffectSceneNode* node) {
  // An effect can have instances on several nodes, so only the first instance's host does the
  // work. With hosts A, B, A, the call for A passes and the one for B returns.
  if (m_firstInstance == nullptr || m_firstInstance->m_host != node) return;
  for (gmDataDrivenEffectConfig* config : m_configs) config->Optimise(flags);
}

void gmDataDrivenEffect::AddInstance(gmDataDrivenEffectInstance* instance) {
  if (instance == nullptr || instance->m_linkedTo != nullptr) return;
  instance->m_linkedTo = this;
  // The old last instance must be read here, before m_lastInstance moves on below.
  instance->m_previousOfEffect = m_lastInstance;
  instance->m_nextOfEffect = nullptr;
  if (m_lastInstance != nullptr)
    m_lastInstance->m_nextOfEffect = instance;
  else
    m_firstInstance = instance;
  m_lastInstance = instance;
  ++m_instanceCount;
}

void gmDataDrivenEffect::NotifyInstanceDelete(gmDataDrivenEffectInstance* instance) {
  if (instance == nullptr || instance->m_linkedTo != this) return;
  // A missing neighbour means an end of the list, so the matching end pointer moves instead.
  // Removing A from A, B, C makes B the first and clears B's previous link.
  if (instance->m_previousOfEffect != nullptr)
    instance->m_previousOfEffect->m_nextOfEffect = instance->m_nextOfEffect;
  else
    m_firstInstance = instance->m_nextOfEffect;
  if (instance->m_nextOfEffect != nullptr)
    instance->m_nextOfEffect->m_previousOfEffect = instance->m_previousOfEffect;
  else
    m_lastInstance = instance->m_previousOfEffect;
  // Clearing the mark makes a second call do nothing and lets the instance be linked again later.
  instance->m_linkedTo = nullptr;
  instance->m_nextOfEffect = nullptr;
  instance->m_previousOfEffect = nullptr;
  --m_instanceCount;
}

void gmDataDrivenEffect::ClearConfigList() {
  for (gmDataDrivenEffectConfig* config : m_configs) delete config;
  m_configs.clear();
  m_currentConfig = nullptr;
  // This points into a configuration deleted above, so it has to be cleared along with
  // m_currentConfig.
  m_currentComponents = nullptr;
}

// Empties the configurations but keeps the objects, so Serialise can refill them in place.
void gmDataDrivenEffect::BlankConfigList() {
  for (gmDataDrivenEffectConfig* config : m_configs) config->ClearComponents();
}

// Reverts every configuration, whichever one is passed. If the file does not open, they stay blank
// and the instances are rebuilt from that.
void gmDataDrivenEffect::ConfigDiscardChanges(gmDataDrivenEffectConfig*) {
  BlankConfigList();
  if (!LeavesEffectsDirectory(m_name)) {
    utBufferedSerialiser file(gmDDE_EffectBinaryPathname(m_name), utBufferedSerialiser::Mode_Binary, true);
    if (file.IsGood() && file.GetSerialiser() != nullptr) Serialise(*file.GetSerialiser(), true);
  }
  UpdateInstances();
}

void gmDataDrivenEffect::SetSubSurfacesList(gmDDE_MeshList* meshes) {
  // Setting the list already held must return here, or the delete below would destroy the list
  // being kept.
  if (meshes == m_subSurfaces) return;
  delete m_subSurfaces;
  m_subSurfaces = meshes;
}

gmDDE_MeshList* gmDataDrivenEffect::GetSubSurfacesList() const {
  if (m_subSurfaces != nullptr) return m_subSurfaces;
  gmDataDrivenEffectSystem* system = gmDataDrivenEffectSystem::GetInstance();
  // The fallback list belongs to the system; only m_subSurfaces is deleted by the effect.
  return system != nullptr ? system->GetDefaultMeshList() : nullptr;
}

// Compares the pointer with every component of every registered effect, so the cost grows with all
// that is loaded. The two outputs are written only on success.
bool gmFindParentEffectAndConfig(const gmDataDrivenEffectComponent* component, gmDataDrivenEffect** effect,
                                 gmDataDrivenEffectConfig** config) {
  gmDataDrivenEffectSystem* system = gmDataDrivenEffectSystem::GetInstance();
  if (system == nullptr) return false;
  for (gmDataDrivenEffect* candidate : system->GetEffectsList()) {
    for (gmDataDrivenEffectConfig* c : candidate->GetConfigList()) {
      for (gmDataDrivenEffectComponent* held : c->GetComponents()) {
        if (held != component) continue;
        *effect = candidate;
        *config = c;
        return true;
      }
    }
  }
  return false;
}
