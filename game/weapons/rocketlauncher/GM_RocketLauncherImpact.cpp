/*
 * Plays a rocket's explosion at the point it struck. SetImpactData must come first, because Start
 * reads the position back from the block for the sound, the shake and the scorch. Start also sets
 * a countdown that Update runs down, ending the effect when the time is spent.
 */
#include "game/weapons/rocketlauncher/GM_RocketLauncherImpact.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectConfig.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

const mlVector3D g_rocketImpactShake(0.0f, 0.8f, 0.8f);
const float g_rocketImpactMinDistance = 10.0f;
const float g_rocketImpactMaxDistance = 125.0f;

namespace gmRocketLauncherImpactImpl {

constexpr gmSoundList::soundPriority c_boomPriority = 5;

}  // namespace gmRocketLauncherImpactImpl

gmRocketLauncherImpact::gmRocketLauncherImpact() {
  const gmDataDrivenEffectHandle* effect =
      gmWeaponManagerBase2::FindEffect(c_effectName, s_WeaponImpactEffectParametersDescription);
  // Without an effect m_impact stays null, and each later use tests for that; the sound, shake and
  // scorch still happen.
  if (effect != nullptr)
    m_impact = new gmDataDrivenEffectInstance(effect, m_block, s_WeaponImpactEffectParametersDescription);
}

gmRocketLauncherImpact::~gmRocketLauncherImpact() {
  delete m_impact;
}

void gmRocketLauncherImpact::SetImpactData(const mlVector3D& position, const mlVector3D& normal) {
  m_block.position = position;
  m_block.normal = normal;
  // The rotation that carries the Z axis onto the surface normal, so a hit on a surface whose
  // normal is Z leaves the effect unturned.
  m_block.orientation = mlQuaternionFromVectorRotation(mlVectorZ, normal);
}

void gmRocketLauncherImpact::Start(float fallbackTime) {
  const gmDataDrivenEffect* effect = m_impact != nullptr ? m_impact->GetEffect() : nullptr;
  const gmDataDrivenEffectConfig* config = effect != nullptr ? effect->GetCurrentConfig() : nullptr;
  // The lifetime is the latest end time among the effect's components, so the impact is not ended
  // while one is still due to run. The caller's fallback serves when there is no instance, effect
  // or current configuration.
  m_timeLeft = config != nullptr ? config->GetMaxComponentEndTime() : fallbackTime;
  const mlVector3D position = m_block.position;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmRocketLauncherImpact: boom, shake and scorch at (%.2f, %.2f, %.2f)%s\n", static_cast<double>(position.x),
      static_cast<double>(position.y), static_cast<double>(position.z), m_impact != nullptr ? "" : " (no effect)"));
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
    player->PlayVoice(gmSoundID_Boom, position, true, gmRocketLauncherImpactImpl::c_boomPriority, false, false);
  gmScriptRoutines::AddWorldShake(position, g_rocketImpactMinDistance, g_rocketImpactMaxDistance, g_rocketImpactShake);
  if (m_impact != nullptr) m_impact->StartEffect();
  if (gmSurfaceImpactManager::s_instance != nullptr) gmSurfaceImpactManager::s_instance->SpawnScorch(position);
}

bool gmRocketLauncherImpact::Update(float dt) {
  m_timeLeft -= dt;
  // Exactly zero counts as spent: 1.5 seconds with steps of 0.5 gives true at 1.0 and 0.5, then
  // false at 0.0.
  if (m_timeLeft > 0.0f) return true;
  if (m_impact != nullptr) m_impact->EndEffect();
  return false;
}

void gmRocketLauncherImpact::Reset() {
  // A negative time marks the impact as spent, so an Update without a new Start returns false.
  m_timeLeft = -1.0f;
  if (m_impact != nullptr) m_impact->EndEffect();
}
