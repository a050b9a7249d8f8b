/*
 * Fits a form-changing animation to a fall whose length is not known beforehand. A derived state
 * calls StartAnimation and then HopTest on entry, and AirUpdate followed by Pace on each update;
 * Landed tells it when to leave. Pace estimates the time left from height, speed and gravity and
 * moves the animation to match. The derived state must zero m_timeInTransformation on entry,
 * because StartAnimation resets only the percent.
 */
#include "game/player/states/GM_MorphonStateTransformOnGround.h"

#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>
#include <cmath>

// Pace ends the animation at this height while Landed tests c_landingHeight; unless the two stay
// equal, the animation and the landing drift apart.
float g_transformAltitudeSnap = 2.0f;

gmMorphonStateTransformOnGround::gmMorphonStateTransformOnGround(const char* name, const char* animation,
                                                                 bool toVehicle, gmMorphonData* data)
    : gmMorphonStateFallBase(name, data, false), m_animation(animation), m_toVehicle(toVehicle) {
  m_allowedGizmites = c_transformAbilities;
  if (data != nullptr) {
    m_gravity = Character(*data).m_gravity;
    Host(*data).AddAnimation(animation, true, true, 1.0f, 1, 1.5f);
  }
  SetUseDefaultFallAnimation(false);
  m_standardLanding = false;
}

void gmMorphonStateTransformOnGround::DoJump(gmMorphonData& data, bool alongGroundNormal) {
  const gmMetaGameHeliantStaticData& c = Character(data);
  const float height = m_toVehicle ? c.m_jumpHeightToVehicle : c.m_jumpHeightToRobot;
  // The launch speed that reaches a height under a gravity of 40: sqrt(2 × 40 × 5) = 20 for a
  // height of 5. The clamp keeps a negative height from giving NaN.
  const float s = std::sqrt(std::max(0.0f, 80.0f * height));
  data.appliedGravity = c_hopGravity;
  m_gravity = c_hopGravity;
  mlVector3D v = data.localVelocity;
  if (alongGroundNormal)
    v = v + data.groundResult.normal * s;
  else
    v.z = s;
  data.SetLocalVelocity(v + data.externalVelocity);
  gmMorphonStateHost& host = Host(data);
  host.HookAt("JumpLiftOffAt", host.GetPosition());
}

void gmMorphonStateTransformOnGround::HopTest(gmMorphonData& data) {
  const float v = data.localVelocity.z;
  const float h = Host(data).HeightAboveGround();
  const float d = v * v + 160.0f * h;
  data.groundHold = 0.0f;
  // At rest, a height of 2.5 gives d = 400 and 20 / 80 = 0.25, so the robot hops; 10 gives 0.5 and
  // it does not. A negative d is caught first, so its root is never taken.
  if (d < 0.0f || (v + std::sqrt(d)) / 80.0f < 0.3f) {
    data.groundHold = 1.0f;
    const float walkable = std::cos(Character(data).m_maxWalkableSlopeDegrees * c_degreesToRadians);
    DoJump(data, data.localGroundNormal.z < walkable);
  }
}

void gmMorphonStateTransformOnGround::AirUpdate(gmMorphonData& data, float dt) {
  data.stride += 0.1f * (0.75f - data.stride);
  data.airTime += dt;
  m_timeInState += dt;
  HandleMoveInAir(data, dt);
  AimUpdate(data, dt);
}

void gmMorphonStateTransformOnGround::Pace(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = Host(data);
  const float g = data.appliedGravity;
  const float v = data.localVelocity.z;
  const float h = host.HeightAboveGround() - g_transformAltitudeSnap;
  const float d = v * v - 4.0f * g * h;
  if (d < 0.0f) {
    m_percent = 1.0f;
  } else {
    float target = m_percent + 0.1f * dt;
    // Without gravity no landing is predicted: the animation runs at its slowest.
    if (g < 0.0f) {
      const float t = (-v - std::sqrt(d)) / (2.0f * g);
      const float T = m_timeInTransformation;
      // With 0.2 s gone and 0.3 s left the target is 0.4. The max keeps the target from dropping
      // behind the current percent, so a longer prediction cannot run the animation backward.
      if (T + t > 0.0f) target = std::max(target, T / (T + t));
    }
    m_percent += 0.3f * (target - m_percent);
  }
  m_percent = std::min(m_percent, 1.0f);
  host.SetAnimationPercent(m_animation, m_percent);
  // The cameras' hold at ground height and the change's progress.
  data.transformationProgress = m_percent;
  data.groundHold += 0.1f * (1.0f - data.groundHold);
  m_timeInTransformation += dt;
  data.Update(dt, host.GetPosition(), false);
}

bool gmMorphonStateTransformOnGround::Landed(gmMorphonData& data) const {
  // The speed test keeps a hop's first updates, still near the ground but rising, from counting as
  // landed.
  return Host(data).HeightAboveGround() < c_landingHeight && data.localVelocity.z <= 0.0f;
}

void gmMorphonStateTransformOnGround::StartAnimation(gmMorphonData& data, float fadeTime) {
  gmMorphonStateHost& host = Host(data);
  m_percent = 0.0f;
  host.SetAnimationPercent(m_animation, 0.0f);
  // A rate of 0 leaves the animation to Pace, which sets its position directly.
  host.SetAnimationPlayback(m_animation, 0.0f, false);
  host.FadeInAnimation(m_animation, fadeTime);
}
