/*
 * Runs one reusable EMP blast: Startup builds the handler, RegisterEMPBlast arms it, and Update
 * passes it each time step. A request made while the handler is active is dropped, not queued. An
 * accepted request also plays the blast sound and warns creatures within the attribute's impact
 * range. The handler is made only when the weapon type has an EMP damage attribute, so the methods
 * that use it check for null first.
 */
#include "game/weapons/explosions/GM_EMPManager.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_EMP.h"
#include "game/weapons/explosions/GM_EMPHandler.h"
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"

namespace gmEMPManagerImpl {

constexpr gmSoundList::soundPriority c_oneShotPriority = 5;

}  // namespace gmEMPManagerImpl

gmEMPManager::~gmEMPManager() {
  // Shutdown leaves m_handler null, so the handler is not deleted twice when Shutdown has already
  // been called.
  gmEMPManager::Shutdown();
}

void gmEMPManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  PreCreateVisualEffects();
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  m_blastEffect = archive != nullptr ? archive->GetEffect(c_blastEffect, s_EMPBlastParametersDescription) : nullptr;
  PostCreateVisualEffects();
  // The cast gives null for a damage attribute of another kind as well as for none at all.
  auto* emp = attribute != nullptr ? dynamic_cast<gmWeaponDamageAttribute_EMP*>(attribute->damageAttribute) : nullptr;
  if (emp == nullptr) return;
  plCollisionMaterial* material = plCollisionManager::IsRunning()
                                      ? plCollisionManager::GetMaterial(gmCollisionEntityName::c_strEMPWeapon)
                                      : nullptr;
  // A second Startup without a Shutdown in between would otherwise leak the earlier handler.
  delete m_handler;
  m_handler = new gmEMPHandler(emp, material, m_blastEffect);
}

void gmEMPManager::Shutdown() {
  gmWeaponManagerBase2::Shutdown();
  delete m_handler;
  m_handler = nullptr;
  m_blastEffect = nullptr;
}

void gmEMPManager::Update(float dt) {
  gmWeaponManagerBase2::Update(dt);
  if (m_handler != nullptr) m_handler->Update(dt);
}

void gmEMPManager::ResetWeapon() {
  gmWeaponManagerBase2::ResetWeapon();
  if (m_handler != nullptr) m_handler->End();
}

void gmEMPManager::RegisterEMPBlast(const mlVector3D& centre, gmCreatureBase* creature) {
  using namespace gmEMPManagerImpl;
  if (m_handler == nullptr || m_handler->IsActive()) return;
  m_handler->Setup(centre, creature);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmEMPManager: blast at %.2f %.2f %.2f%s\n", static_cast<double>(centre.x), static_cast<double>(centre.y),
      static_cast<double>(centre.z), m_handler->entity != nullptr ? "" : " (no collision)"));
  if (gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance()) {
    for (int i = 0; i < c_blastSoundCopies; ++i)
      sounds->PlayVoice(gmSoundID_EMPBlast, centre, true, c_oneShotPriority, false, false);
  }
  // The step is taken even when nothing is broadcast, so each accepted blast advances the random
  // seed once. An upper part of 0x8000 gives r = 0.5, which makes the last broadcast argument
  // 0.75.
  const float r = static_cast<float>(StepRandomSeed() >> 16) / 65536.0f;
  const float range = m_attribute != nullptr ? m_attribute->broadcastRangeImpact : 0.0f;
  if (range > 0.0f)
    gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::MSG_IMPACT, range, centre, nullptr,
                                               gmWeaponCollisionHandler::c_impactListeners,
                                               gmCreatureMessageManager::BROADCAST_RANDOM_DELAY, 0.5f + 0.5f * r);
}
