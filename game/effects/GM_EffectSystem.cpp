/*
 * Sets up and tears down the effect services of a level around one global instance.
 * StartupForLevel replaces any earlier instance, creates the data-driven system and fills the
 * particle buffer pools; StartupPhaseTwo later finishes that system and prepares the scene
 * textures. Buffers are lent by marking them in use, so lending and returning allocate nothing.
 * Shutdown releases everything and may be repeated, because it leaves null pointers and zero
 * counts behind.
 */
#include "game/effects/GM_EffectSystem.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/textures/GM_TextureArchive.h"

gmEffectSystem* gmEffectSystem::s_instance = nullptr;

// Published at once, so GetInstance already works during the start-up steps.
gmEffectSystem::gmEffectSystem() { s_instance = this; }

void gmEffectSystem::StartupForLevel() {
  delete s_instance;
  auto* system = new gmEffectSystem;
  system->BeginStartupPhaseOne();
  system->StartupWheelSnow(256, 2.0f);
  static const int counts[c_particleBufferTypeCount] = {96, 16, 24, 16, 8};
  for (int type = 0; type < c_particleBufferTypeCount; ++type)
    system->InitialiseDynamicParticleBuffers(counts[type], type);
  system->EndStartupPhaseOne();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "Effect system: phase one, wheel snow (256, 2.0), particle buffers %d/%d/%d/%d/%d\n", system->GetPoolCount(0),
      system->GetPoolCount(1), system->GetPoolCount(2), system->GetPoolCount(3), system->GetPoolCount(4)));
}

void gmEffectSystem::ShutdownForLevel() {
  if (s_instance == nullptr) return;
  gmDataDrivenEffectSystem* system = s_instance->m_system;
  // The counts for the log are read now, because the archive and effects are gone after the
  // shut-down below.
  gmDataDrivenEffectArchive* archive = system != nullptr ? system->GetArchive() : nullptr;
  const int asked = archive != nullptr ? archive->GetEntryCount() : 0;
  const int loaded = system != nullptr ? static_cast<int>(system->GetEffectsList().size()) : 0;
  s_instance->ShutdownPhaseTwo();
  // The data-driven system's shut-down deletes the archive and with it every effect.
  if (system != nullptr) system->Shutdown();
  // Has to be read before the next call, which deletes the data-driven system.
  const int left = system != nullptr ? static_cast<int>(system->GetEffectsList().size()) : 0;
  s_instance->Shutdown();
  delete s_instance;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "Effect system: shut down; %d effect names asked for, %d loaded, %d left\n", asked, loaded, left));
}

gmEffectSystem::~gmEffectSystem() {
  Shutdown();
  if (s_instance == this) s_instance = nullptr;
}

void gmEffectSystem::BeginStartupPhaseOne() {
  m_startupPhaseOne = true;
  m_system = new gmDataDrivenEffectSystem;
  m_system->StartupPhase1();
}

void* gmEffectSystem::StartupWheelSnow(int, float) { return m_wheelSnow; }

// Replaces the whole pool of the type. Buffers lent from the old one become dangling, so none may
// be in use when this is called; a count of 0 leaves the pool empty.
void gmEffectSystem::InitialiseDynamicParticleBuffers(int count, gmParticleManagerBufferType type) {
  if (type < 0 || type >= c_particleBufferTypeCount || count < 0) return;
  Pool& pool = m_pools[type];
  for (int i = 0; i < pool.count; ++i) delete[] pool.buffers[i].particles;
  delete[] pool.buffers;
  pool.count = count;
  pool.buffers = count > 0 ? new gmEffectSystemParticleBuffer[count] : nullptr;
  for (int i = 0; i < count; ++i) pool.buffers[i].particles = new gmParticleBase[gmParticleManagerBufferTypeToCount(type)];
}

void gmEffectSystem::StartupPhaseTwo() {
  if (m_system != nullptr) m_system->StartupPhase2();
  qorPlatformOutputDebugString("Effect system: phase two\n");
  gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance();
  gmTextureArchive* textures = gmTextureArchive::GetInstance();
  if (trees == nullptr) return;
  // The textures have to be in the group before it is resolved, and the partition is optimised
  // last.
  if (textures != nullptr) textures->AddTexturesToGroupByClass(trees->GetTextureGroup(14), 1);
  trees->ResolveTextureGroup(14);
  trees->OptimisePartition(14, 0x20200);
}

// Searches from the start of the pool. The particles are not reset, so a borrower finds whatever
// the last one left.
gmEffectSystemParticleBuffer* gmEffectSystem::AllocateDynamicParticleBuffer(gmParticleManagerBufferType type) {
  if (type < 0 || type >= c_particleBufferTypeCount) return nullptr;
  Pool& pool = m_pools[type];
  for (int i = 0; i < pool.count; ++i) {
    if (pool.buffers[i].inUse) continue;
    pool.buffers[i].inUse = true;
    return &pool.buffers[i];
  }
  return nullptr;
}

void gmEffectSystem::FreeDynamicParticleBuffer(gmEffectSystemParticleBuffer* buffer) {
  // Only the mark is cleared; the particle memory stays with the pool for the next borrower.
  if (buffer != nullptr) buffer->inUse = false;
}

int gmEffectSystem::GetPoolCount(gmParticleManagerBufferType type) const {
  // An unknown type counts as an empty pool.
  return type >= 0 && type < c_particleBufferTypeCount ? m_pools[type].count : 0;
}

void gmEffectSystem::Shutdown() {
  m_wheelSnow = nullptr;
  if (m_system != nullptr) {
    // ShutdownForLevel has already shut this system down once by now, so its Shutdown has to bear
    // a second call.
    m_system->Shutdown();
    delete m_system;
    m_system = nullptr;
  }
  for (Pool& pool : m_pools) {
    for (int i = 0; i < pool.count; ++i) delete[] pool.buffers[i].particles;
    delete[] pool.buffers;
    pool.buffers = nullptr;
    pool.count = 0;
  }
}

void gmEffectSystem::ShutdownPhaseTwo() {
  if (m_system != nullptr) m_system->ShutdownPhaseTwo();
}
