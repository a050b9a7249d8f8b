/*
 * Keeps a thruster's effects on the moving body and probes along its jet for ground. The
 * constructor creates the effect instances over parameter blocks held in the object, and the
 * destructor deletes them. Place writes the world pose into those blocks and keeps a copy that
 * UpdateImpact casts its ray from, so Place has to run before the probe in a frame. The impact
 * flag and its frame counter space out the surface impacts.
 */
#include "game/enemies/dropship/GM_DropShipThruster.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"

#include <cstdio>

namespace gmDropShipThrusterImpl {
// The block type is a template parameter because the flame's block has radius and power where the
// other two have a scale. The caller owns the returned instance.
template <typename Block>
gmDataDrivenEffectInstance* MakeEffect(const std::string& name, const gmParameterDescription* actual, bool flag,
                                       Block& block) {
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  // A missing archive is treated like an unknown effect: both give a null effect, and an instance
  // is still created, so the exhaust and flame pointers can be used without a null test.
  const gmDataDrivenEffectArchive::Effect* effect = archive != nullptr ? archive->GetEffect(name, actual, flag) : nullptr;
  // Without the effect the instance is inert: it starts and ends and draws nothing.
  return new gmDataDrivenEffectInstance(effect, block, actual);
}
}  // namespace gmDropShipThrusterImpl

gmDropShipThruster::gmDropShipThruster(const mlVector3D& offset, float mountAngle, const char* fireSuffix,
                                       bool explodes)
    : m_offset(offset), m_mount(mlAxis::Y, mountAngle) {
  using namespace gmDropShipThrusterImpl;
  char name[64];
  std::snprintf(name, sizeof(name), c_fireEffectFormat, fireSuffix);
  m_fireName = name;
  m_exhaustEffect = MakeEffect(c_exhaustEffect, s_PositionalEffectParametersDescription, true, m_exhaust);
  m_flameEffect = MakeEffect(m_fireName, s_DropShipThrusterEffectParametersDescription, true, m_flame);
  // Without this the pointer stays null, which Explode tests and delete accepts.
  if (explodes) m_explosionEffect = MakeEffect(c_explosionEffect, s_PositionalEffectParametersDescription, false, m_explosion);
}

gmDropShipThruster::~gmDropShipThruster() {
  delete m_exhaustEffect;
  delete m_flameEffect;
  delete m_explosionEffect;
}

void gmDropShipThruster::StartEffects() {
  // The started tests let StartEffects and EndEffects be called repeatedly without restarting or
  // ending an effect twice.
  if (!m_exhaustEffect->IsStarted()) m_exhaustEffect->StartEffect();
  if (!m_flameEffect->IsStarted()) m_flameEffect->StartEffect();
}

void gmDropShipThruster::EndEffects() {
  if (m_exhaustEffect->IsStarted()) m_exhaustEffect->EndEffect();
  if (m_flameEffect->IsStarted()) m_flameEffect->EndEffect();
}

void gmDropShipThruster::Explode() {
  if (m_explosionEffect != nullptr) m_explosionEffect->StartEffect();
  EndEffects();
}

void gmDropShipThruster::Place(const mlVector3D& bodyPosition, const mlQuaternion& bodyOrientation) {
  m_worldPosition = bodyPosition + bodyOrientation.TransformVector(m_offset);
  // The mount turn applies first, in the body's frame, and the body's orientation after it;
  // swapping the factors would turn the jet about the world's Y axis. The offset above is turned
  // by the body alone.
  m_worldOrientation = bodyOrientation * m_mount;
  m_exhaust.position = m_worldPosition;
  m_exhaust.orientation = m_worldOrientation;
  m_flame.position = m_worldPosition;
  m_flame.orientation = m_worldOrientation;
  m_explosion.position = m_worldPosition;
  m_explosion.orientation = m_worldOrientation;
}

void gmDropShipThruster::UpdateImpact() {
  if (m_impactActive) {
    // The frame that finds an impact leaves the counter at 0. The next 179 calls only count; the
    // 180th clears the flag and falls through to probe again in the same call.
    if (++m_impactFrames >= c_impactTimerMax) {
      m_impactActive = false;
      m_impactFrames = 0;
    }
  }
  if (m_impactActive) return;
  const mlVector3D direction = m_worldOrientation.TransformVectorX();
  plCollisionResult hit;
  if (!plCollisionScene::GetIntersection(hit, m_worldPosition, m_worldPosition + direction * c_dist, c_probeSceneMask))
    return;
  // Set before the manager is tested, so a hit starts the wait even when no impact can be spawned.
  m_impactActive = true;
  m_impactFrames = 0;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmDropShipThruster: a jet from (%.2f, %.2f, %.2f) strikes the ground at (%.2f, %.2f, %.2f), surface %d\n",
      m_worldPosition.x, m_worldPosition.y, m_worldPosition.z, hit.point.x, hit.point.y, hit.point.z,
      hit.material != nullptr ? static_cast<int>(hit.material->surfaceType) : -1));
  if (gmSurfaceImpactManager::s_instance == nullptr) return;
  gmSurfaceImpactManager::ImpactEvent event{};
  // Lifted 0.01 along the normal to keep the impact just off the surface.
  event.position = hit.point + hit.normal * 0.01f;
  event.normal = hit.normal;
  event.direction = direction;
  event.hitCode = -1;
  event.hitObject = nullptr;
  event.surfaceFlags = hit.material != nullptr ? static_cast<std::uint32_t>(hit.material->surfaceType) : 0u;
  event.reserved = 0;
  gmSurfaceImpactManager::s_instance->SpawnImpact(
      event, static_cast<gmSurfaceImpactManager::gmImpactType>(c_impactKind), 0);
}
