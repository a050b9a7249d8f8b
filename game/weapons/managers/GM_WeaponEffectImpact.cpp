/*
 * Plays one impact: SetImpactData or SetPosition fills the block, Start sets the life and starts
 * the effect, and Update counts down until it answers false. The position must be set before
 * Start, which spawns the scorch there. Reset leaves the block as it was, so a reused impact would
 * otherwise scorch at its previous place.
 */
#include "game/weapons/managers/GM_WeaponEffectImpact.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"

gmWeaponEffectImpact::gmWeaponEffectImpact(const gmDataDrivenEffectHandle* effect)
    : m_impact(new gmDataDrivenEffectInstance(effect, m_block, s_WeaponImpactEffectParametersDescription)) {}

gmWeaponEffectImpact::~gmWeaponEffectImpact() {
  delete m_impact;
}

void gmWeaponEffectImpact::SetImpactData(const mlVector3D& position, const mlVector3D& normal) {
  m_block.position = position;
  m_block.normal = normal;
  m_block.orientation = mlQuaternionFromVectorRotation(mlVectorZ, normal);
}

void gmWeaponEffectImpact::Start(float life) {
  m_life = life;
  const mlVector3D at = m_block.position;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmWeaponEffectImpact: an impact of %.2f s and a scorch at (%.2f, %.2f, %.2f)\n", static_cast<double>(life),
      static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z)));
  m_impact->StartEffect();
  if (gmSurfaceImpactManager::s_instance != nullptr) gmSurfaceImpactManager::s_instance->SpawnScorch(m_block.position);
}

bool gmWeaponEffectImpact::Update(float dt) {
  m_life -= dt;
  // A life of exactly 0 ends too. Started with 0.05 and updated by 0.02, it leaves 0.03, then
  // 0.01, then about -0.01, so the third update ends it.
  if (m_life > 0.0f) return true;
  m_impact->EndEffect();
  return false;
}

void gmWeaponEffectImpact::Reset() {
  m_life = -1.0f;
  m_impact->EndEffect();
}
