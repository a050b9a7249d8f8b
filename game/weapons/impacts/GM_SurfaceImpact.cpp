/*
 * Holds one reusable surface reaction and restarts its effect for a new impact. The instance is
 * bound to the parameter block at construction, so Start only rewrites the block.
 */
#include "game/weapons/impacts/GM_SurfaceImpact.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

const char* const s_SurfaceImpactLegacyParameters = "gmSurfaceImpactEffectParameters";

gmSurfaceImpact::gmSurfaceImpact(const gmDataDrivenEffectArchive::Effect* effect, float endTime)
    : m_parameters{mlVector3DZero, mlVectorZ, mlQuaternionIdentity, mlVector3DZero, 0.0f},
      m_effect(effect),
      m_endTime(endTime),
      m_instance(new gmDataDrivenEffectInstance(effect, &m_parameters)) {}

gmSurfaceImpact::~gmSurfaceImpact() {
  delete m_instance;
}

// The block is filled before the effect starts, and the age goes back to 0 because the node is
// reused.
void gmSurfaceImpact::Start(const mlVector3D& position, const mlVector3D& normal, const mlVector3D& direction) {
  if (!HasConfiguration()) return;
  m_parameters.position = position;
  m_parameters.normal = normal;
  m_parameters.normalQuaternion = mlQuaternionFromVectorRotation(mlVectorZ, normal);
  m_parameters.direction = direction;
  m_parameters.life = 0.0f;
  m_instance->StartEffect();
}
