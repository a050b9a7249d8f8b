/*
 * Moves one cluster node through the repeating snow pattern and decides whether its proxy is
 * drawn. Update drifts a base position that is never wrapped, finds the whole-cell offset that
 * brings it nearest the focus point, and writes the sum to the node. When that offset changes, the
 * cluster has jumped: it may then switch itself on or off in the parent's shown count, and the
 * interpolator is restarted. Cull later turns the outcome into the proxy's renderable flag. The
 * step, clock, amplitudes and focus are shared values that must be set before Update runs.
 */
#include "game/environment/weather/GM_SnowClusterMotion.h"

#include "foundation/maths/ML_Transform.h"
#include "game/environment/weather/GM_SnowEffect.h"
#include "game/environment/weather/GM_SnowMeshProxy.h"
#include "game/environment/weather/GM_SnowPattern.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cmath>

float rotationDamping = 0.97f;
float rotationRate = 0.2f;
float gmSnowClusterMotion::s_timeStep = 0.0f;

gmSnowClusterMotion::gmSnowClusterMotion() {
  SetBoundingVolume(gxSharedBoundingVolumeInfinite);
  KeepTransformAllocated();
}

gmSnowClusterMotion::~gmSnowClusterMotion() = default;

void gmSnowClusterMotion::TakeTransform() {
  const mlTransform* t = GetLocalToParentTransform();
  m_basePosition = t != nullptr ? t->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
  m_orientation = t != nullptr ? t->GetRotation() : mlQuaternionIdentity;
}

void gmSnowClusterMotion::SetChildren(gxSceneNodeMotionInterpolator* interpolator, gmSnowMeshProxy* proxy) {
  m_interpolator = interpolator;
  m_proxy = proxy;
}

void gmSnowClusterMotion::Update() {
  const float dt = s_timeStep;
  const float R = g_snowPatternRepeatDistance;
  // The cast is unchecked: the parent must be a gmSnowEffect or null.
  gmSnowEffect* snow = static_cast<gmSnowEffect*>(GetParent());
  const mlVector3D f = FindPatternFraction(m_basePosition);
  const mlVector3D d(0.5f - f.x, 0.5f - f.y, 0.5f - f.z);
  mlVector3D v = snow != nullptr ? snow->GetVelocity() : mlVector3D(0.0f, 0.0f, 0.0f);
  // The third entry stays 0, so harmonics on axis 2 have the same phase in all clusters, while
  // axes 0 and 1 vary with position.
  const float fraction[3] = {f.x, f.y, 0.0f};
  for (int i = 0; i < c_windHarmonicCount; ++i) {
    const WindHarmonic& h = g_windHarmonicArray[i];
    const float phase = fraction[h.axis] + g_currentTime * h.frequency;
    const float wave = FastNormalisedSin(phase, h.harmonic);
    const mlVector3D& a = g_windHarmonicAmplitude[i];
    v = mlVector3D(v.x + a.x * wave, v.y + a.y * wave, v.z + a.z * wave);
  }
  m_velocity = mlVector3D(7.0f * v.x, 7.0f * v.y, 7.0f * v.z);

  // Distance from the middle of the pattern cell, in cells, plus 0.1 to keep the division finite.
  // In the middle the spin about z gains 0.2 / 0.1 = 2 per update; from 0.7 cells out it gains
  // nothing.
  const float t = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) + 0.1f;
  if (t < 0.8f) m_angularVelocity.z += rotationRate / t;
  m_angularVelocity = mlVector3D(m_angularVelocity.x * rotationDamping, m_angularVelocity.y * rotationDamping,
                                 m_angularVelocity.z * rotationDamping);

  m_basePosition = mlVector3D(m_basePosition.x + m_velocity.x * dt, m_basePosition.y + m_velocity.y * dt,
                              m_basePosition.z + m_velocity.z * dt);
  // With R = 50, no bias and the focus at 0, a base x of 30 gives 50 x floor(0.5 - 0.6) = -50, so
  // the node is placed at -20.
  const mlVector3D offset = FindNearestInPattern(R, m_basePosition, g_focusPosition);
  ++m_updatesSinceWrap;
  // Exact comparison works because the same cell and the same R give the same product. An offset
  // that starts at zero and stays there is no jump, so such a cluster remains hidden until its
  // first real one.
  if (offset.x != m_patternOffset.x || offset.y != m_patternOffset.y || offset.z != m_patternOffset.z) {
    m_patternOffset = offset;
    if (snow != nullptr) {
      const int shown = snow->GetShownCount();
      const int target = snow->GetTargetCount();
      // Each jump moves the shown count by one at most, and m_shown stops a cluster from being
      // counted twice.
      if (shown < target && !m_shown) {
        m_shown = true;
        snow->SetShownCount(shown + 1);
      } else if (shown > target && m_shown) {
        m_shown = false;
        snow->SetShownCount(shown - 1);
      }
    }
    m_updatesSinceWrap = 0;
  }

  // A small turn as a quaternion of 1 and k times the spin. Normalising it and the product keeps
  // rounding from building up in the orientation; a radius of 0 gives no turn.
  const float k = m_radius > 0.0f ? 0.5f * dt * dt / (m_radius * m_radius) : 0.0f;
  mlQuaternion increment(1.0f, k * m_angularVelocity.x, k * m_angularVelocity.y, k * m_angularVelocity.z);
  increment.Normalise();
  m_orientation = increment * m_orientation;
  m_orientation.Normalise();
  SetOrientation(m_orientation);
  SetPosition(mlVector3D(m_basePosition.x + m_patternOffset.x, m_basePosition.y + m_patternOffset.y,
                         m_basePosition.z + m_patternOffset.z));
  // A jump is not smoothed over: the interpolator starts again from here.
  if (m_updatesSinceWrap == 0 && m_interpolator != nullptr) {
    // Built after the new orientation and position are set, so that the interpolator restarts from
    // where the cluster landed.
    mlTransform world;
    gxSceneUtil::BuildLocalToWorldTransform(world, this);
    m_interpolator->Teleport(world);
  }
}

void gmSnowClusterMotion::Cull() {
  if (m_proxy != nullptr) {
    const unsigned int drawn = gxSceneNode::kNodeRenderable;
    // A cluster switched on by a jump is first drawn after the next update that has no jump.
    const bool draw = m_updatesSinceWrap > 0 && m_shown;
    m_proxy->SetFlags(draw ? (m_proxy->GetFlags() | drawn) : (m_proxy->GetFlags() & ~drawn));
  }
  gxSceneNode::Cull();
}
