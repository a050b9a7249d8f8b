/*
 * Gives each bolt its own instance of one shared effect and keeps that effect at the bolt's
 * position. The shared handle must be fetched by CreateVisualEffects before bolts are constructed,
 * since each constructor reads it once.
 */
#include "game/weapons/testweapon/GM_TestWeaponProjectile.h"

#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"

const gmDataDrivenEffectHandle* gmTestWeaponProjectile::s_projectileEffect = nullptr;
// The ParameterType_None entry ends the list; the entry before it matches the one slot of
// PositionBlock.
const gmParameterDescription gmTestWeaponProjectile::s_projectileEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

gmTestWeaponProjectile::gmTestWeaponProjectile()
    : m_effect(new gmDataDrivenEffectInstance(s_projectileEffect, m_block, s_projectileEffectParametersDescription)) {}

gmTestWeaponProjectile::~gmTestWeaponProjectile() {
  delete m_effect;
}

void gmTestWeaponProjectile::CreateVisualEffects() {
  // A lookup that gave null is tried again on the next call, as null also means not yet fetched.
  if (s_projectileEffect == nullptr)
    s_projectileEffect = gmWeaponManagerBase2::FindEffect(c_effectName, s_projectileEffectParametersDescription);
}

void gmTestWeaponProjectile::DeleteVisualEffects() {
  // The handle belongs to this level's archive: the next level's first manager fetches it afresh.
  s_projectileEffect = nullptr;
}

void gmTestWeaponProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  gmWeaponProjectileBase2::Setup(position, orientation);
  m_effect->StartEffect();
}

bool gmTestWeaponProjectile::Update(float dt) {
  const bool flying = gmWeaponProjectileBase2::Update(dt);
  // Copied after the base update, so the effect gets this step's position; a flying bolt must have
  // a logic. Once the flight is over the block keeps its last position.
  if (flying) m_block.position = GetLogic()->GetPosition();
  return flying;
}
