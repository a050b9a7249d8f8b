/*
 * Fills the parameter block and only then starts the effect, so position and orientation are in
 * place by that time; Start leaves the normal, charge and radius as they were, and the normal
 * comes through SetExtraData.
 */
#include "game/weapons/launcher/GM_LauncherImpactBasic.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmLauncherImpactBasic::gmLauncherImpactBasic(const gmDataDrivenEffectHandle* effect) {
  m_effect = new gmDataDrivenEffectInstance(effect, m_block, s_ChargingWeaponImpactEffectParametersDescription);
}

void gmLauncherImpactBasic::Start(float duration, const mlVector3D& position, const mlQuaternion& orientation) {
  m_time = duration;
  m_block.position = position;
  m_block.orientation = orientation;
  m_effect->StartEffect();
}

void gmLauncherImpactBasic::SetExtraData(gmSurfaceImpactManager::ImpactEvent& event, float) {
  m_block.normal = event.normal;
}
