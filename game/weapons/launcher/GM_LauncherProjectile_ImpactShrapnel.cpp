/*
 * Ties a shrapnel piece to a trail effect that it owns: Setup starts the trail, UpdateEffects
 * refreshes the block the trail was built on, and EndEffects ends it.
 */
#include "game/weapons/launcher/GM_LauncherProjectile_ImpactShrapnel.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/launcher/GM_LauncherImpactShrapnelHandler.h"

// m_block is declared before m_trail, so it is already constructed when the instance receives it;
// keep that order.
gmLauncherProjectile_ImpactShrapnel::gmLauncherProjectile_ImpactShrapnel(const gmDataDrivenEffectHandle* trail)
    : m_trail(new gmDataDrivenEffectInstance(trail, m_block, s_ProjectileEffectParametersDescription)) {}

gmLauncherProjectile_ImpactShrapnel::~gmLauncherProjectile_ImpactShrapnel() {
  delete m_trail;
}

bool gmLauncherProjectile_ImpactShrapnel::CreateCollisionData(const qorString& materialName) {
  return CreateSphereCollision(materialName, c_collisionRadius, new gmLauncherImpactShrapnelHandler(this));
}

gmLauncherImpactShrapnelHandler* gmLauncherProjectile_ImpactShrapnel::GetShrapnelHandler() const {
  // Unchecked cast: it relies on CreateCollisionData having installed this handler type.
  return static_cast<gmLauncherImpactShrapnelHandler*>(GetCollisionHandler());
}

void gmLauncherProjectile_ImpactShrapnel::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmWeaponProjectileBase2::Setup(position, orientation);
  m_trail->StartEffect();
}

void gmLauncherProjectile_ImpactShrapnel::UpdateEffects() {
  WriteFlightBlock(m_block);
}

void gmLauncherProjectile_ImpactShrapnel::EndEffects() {
  m_trail->EndEffect();
}
