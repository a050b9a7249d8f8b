/*
 * Builds and keeps the dismemberment set-ups used when a creature is blown apart, one for each
 * name. The first request for a name loads its node list, builds a description from the animation
 * prototype, looks up two effects and stores the result; later requests return the stored one.
 * Startup must come before use of the instance, and Shutdown frees every set-up.
 */
#include "game/weapons/GM_ShadelingExplosionManager.h"

#include "animation/AN_AnimationManager.h"
#include "files/PK_Directory.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember_Template.h"
#include "game/weapons/dismember/GM_DismemberPhysicsPool.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/dismember/UT_NodeNameList.h"

#include <string>
#include <utility>

gmShadelingExplosionManager* gmShadelingExplosionManager::s_instance = nullptr;

void gmShadelingExplosionManager::Startup() {
  gmDismemberPhysicsPool::Startup();
  // A repeated Startup keeps the existing instance and its set-ups.
  if (s_instance == nullptr) s_instance = new gmShadelingExplosionManager;
}

void gmShadelingExplosionManager::Shutdown() {
  // The set-ups and their sources go before the physics pool is shut down, the reverse of the
  // order in Startup.
  delete s_instance;
  s_instance = nullptr;
  gmPhysicsPoolManager<gmDismemberDummy>::Shutdown();
}

gmShadelingExplosionManager::~gmShadelingExplosionManager() {
  // Newest first; each source is deleted before the set-up that points to it.
  for (auto setup = m_setups.rbegin(); setup != m_setups.rend(); ++setup) {
    delete (*setup)->source;
    delete *setup;
  }
}

gmDismemberSetup* gmShadelingExplosionManager::GetExplosionSetup(const qorString& name, const qorString& prototypeName,
                                                                 const qorString& explosionEffectName,
                                                                 const qorString& limbEffectName) {
  // The name alone decides: a later request with the same name but another prototype or other
  // effects gets the first set-up.
  for (gmDismemberSetup* setup : m_setups)
    if (setup->name == name) return setup;
  // The directory is in force only while the list loads; the Pop below must match this Push.
  pkDirectory::Instance().Push(c_directory);
  // Only the temporary name list is allocated high. The setting is turned off again before the
  // lasting objects are made.
  qorMemoryManager::SetAllocateHigh(true);
  auto* names = new utNodeNameList(qorString(c_listPrefix) + name);
  qorMemoryManager::SetAllocateHigh(false);
  pkDirectory::Instance().Pop();
  auto* description =
      new gmAnimationSourceDismember_Template(anAnimationManager::FindPrototype(prototypeName), *names);
  const gmDataDrivenEffectHandle* explosion = nullptr;
  const gmDataDrivenEffectHandle* limb = nullptr;
  // Without the archive both handles stay null, and the set-up is still made.
  if (gmDataDrivenEffectArchive* effects = gmDataDrivenEffectArchive::GetInstance()) {
    explosion = effects->GetEffect(std::string(explosionEffectName.c_str()), s_DismemberEffectParametersDescription,
                                   false, nullptr);
    limb = effects->GetEffect(std::string(limbEffectName.c_str()), s_LimbEffectParametersDescription, false, nullptr);
    // A blast without its effects still throws its limbs; say which is missing from the disc.
    for (const auto& [handle, effectName] : {std::pair{explosion, &explosionEffectName}, std::pair{limb, &limbEffectName}})
      if (handle == nullptr || handle->GetEffect() == nullptr)
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmShadelingExplosionManager: the setup \"%s\" has no effect \"%s\"\n", name.c_str(), effectName->c_str()));
  }
  auto* setup = new gmDismemberSetup(name, new gmAnimationSourceDismember(description, explosion, limb));
  // The manager owns the set-up from here on; callers must not delete it.
  m_setups.push_back(setup);
  // The list is needed until the description has been built from it, and is freed once the set-up
  // is stored.
  delete names;
  return setup;
}
