/*
 * Turns a target point into a launch speed and a muzzle direction for a projectile that falls
 * under gravity. Aim picks the path by the set-up's aim mode: a straight look-at, a world
 * transform, or a rotation written to the muzzle node. The last two pass through SolveArc, which
 * leaves its results in m_elevation and in the artillery attribute's startingSpeed, so the tilt
 * must be applied after it has run.
 */
#include "game/ai/commands/GM_ActorWeaponBallistic.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>

// Null without a weapon or when its logic attribute is of another kind, so callers test the result
// before using it.
gmWeaponLogicAttributeArtillery* gmActorWeaponBallistic::Artillery() const {
  return m_weapon != nullptr ? dynamic_cast<gmWeaponLogicAttributeArtillery*>(m_weapon->GetLogicAttribute()) : nullptr;
}

// The chosen offset replaces the random one rather than adding to it. The two draws are separate,
// so x and y scatter independently: with a range of 20, a draw of 0.75 gives -20 + 40 * 0.75 = 10.
mlVector3D gmActorWeaponBallistic::AimOffset() const {
  if (m_useAlternativeTargetOffset) return m_alternativeTargetOffset;
  const float r = m_randomiseRange;
  const float rx = -r + 2.0f * r * gmSoundRandom::DrawUnit();
  const float ry = -r + 2.0f * r * gmSoundRandom::DrawUnit();
  return mlVector3D(rx, ry, 0.0f);
}

// Fixes the horizontal speed, takes the flight time from it and solves for the vertical speed w.
// With mass 1, a level target 600 away gets v = 60, so t = 10, w = 0 + 0.5 * 9.8 * 10 = 49, a
// starting speed of about 77.5 and an elevation of about 0.685 radians.
void gmActorWeaponBallistic::SolveArc(const mlVector3D& launch, const mlVector3D& aim) {
  gmWeaponLogicAttributeArtillery* artillery = Artillery();
  const float mass = artillery != nullptr ? artillery->projectileMass : gmWeaponLogicAttributeArtillery::c_defaultProjectileMass;
  const float dx = aim.x - launch.x;
  const float dy = aim.y - launch.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  const float dz = aim.z - launch.z;
  const float v = m_launchSpeed != c_automaticSpeed ? m_launchSpeed : (d <= c_nearRange ? c_nearSpeed : c_farSpeed);
  const float g = c_gravity * mass;
  if (d == 0.0f || v == 0.0f) {
    // Straight above or below: no flight time to divide by; the vertical speed alone, at the horizontal
    // speed's size, points the arc straight up or down.
    const float w = dz >= 0.0f ? std::fabs(v) : -std::fabs(v);
    if (artillery != nullptr) artillery->startingSpeed = std::fabs(w);
    m_elevation = dz >= 0.0f ? 1.5707964f : -1.5707964f;
    return;
  }
  const float t = d / v;
  // g is negative, so subtracting its term raises w to make up for the drop during the flight.
  const float w = dz / t - 0.5f * g * t;
  if (artillery != nullptr) artillery->startingSpeed = std::sqrt(v * v + w * w);
  m_elevation = std::atan2(w, v);
}

void gmActorWeaponBallistic::Aim() {
  anAnimationActor* animActor = AnimActor();
  if (animActor == nullptr || m_muzzleNode == nullptr) return;
  // This mode solves no arc, so the elevation and starting speed keep their earlier values.
  if (m_setup->aimMode == gmActorWeaponSetup::AimMode_WorldLookAt) {
    const mlTransform world = MuzzleNodeWorld();
    const mlVector3D p = world.GetTranslation();
    m_muzzleTransform.SetRotation(mlLookAtConstrainedToYThenZ(m_target - p));
    m_muzzleTransform.SetTranslation(p + world.GetRotation().TransformVector(m_setup->muzzleOffset));
    return;
  }
  if (m_setup->aimMode == gmActorWeaponSetup::AimMode_World) {
    AimWithWorldSpaceTransform();
    return;
  }
  const mlVector3D aim = m_target + AimOffset();
  const mlVector3D launch = m_weapon != nullptr ? m_weapon->GetGunPosition() : MuzzleNodeWorld().GetTranslation();
  SolveArc(launch, aim);
  // Starting from the rest rotation each time keeps the tilt from building up over successive
  // calls.
  mlQuaternion rotation = m_restRotation;
  if (m_applyBaseRotation) rotation = rotation * mlQuaternion(mlAxis::Z, -1.5707964f);
  if (m_applyElevation) rotation = rotation * mlQuaternion(mlAxis::Z, m_elevation);
  m_muzzleNode->transform.SetRotation(rotation);
}

void gmActorWeaponBallistic::AimWithWorldSpaceTransform() {
  const mlTransform world = MuzzleNodeWorld();
  const mlMatrix3x4& m = world.GetMatrix();
  // The matrix rows carry the node's scale; dividing it out keeps muzzleOffset in unscaled units.
  // A scale of 0 is left alone to avoid dividing by it.
  const float s = world.GetScale() != 1.0f && world.GetScale() != 0.0f ? 1.0f / world.GetScale() : 1.0f;
  const mlVector3D& o = m_setup->muzzleOffset;
  const mlVector3D translation =
      world.GetTranslation() + m.row0 * (s * o.x) + m.row1 * (s * o.y) + m.row2 * (s * o.z);
  m_muzzleTransform.SetTranslation(translation);
  const mlVector3D aim = m_target + AimOffset();
  mlVector3D d = aim - translation;
  if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) d = mlVector3D(1.0f, 0.0f, 0.0f);
  SolveArc(translation, aim);
  // The clamp has to follow SolveArc, which overwrites m_elevation.
  m_elevation = std::clamp(m_elevation, m_setup->minElevation, m_setup->maxElevation);
  d.z = 0.0f;
  // Straight above or below: keep the body's heading.
  if (!d.NormaliseSafe()) d = mlVector3D(1.0f, 0.0f, 0.0f);
  m_muzzleTransform.SetRotation(mlQuaternionFromEulerAngles(mlEulerAnglesFromDirection(d)));
  // The axis is horizontal and at right angles to the heading, (0, -1, 0) for a heading of +X. d
  // was flattened above, so asin(d.z) is 0 and the full elevation is applied.
  m_muzzleTransform.ApplyRotation(mlQuaternion(mlVector3D(d.y, -d.x, 0.0f), m_elevation - std::asin(d.z)));
}

// The base call sets the transform first; the offset is then added to its place unrotated, and its
// rotation is replaced. No arc is solved.
void gmActorWeaponBallistic::Aim(const mlVector3D& offset, const mlQuaternion& rotation) {
  AimWhereMuzzleIsPointed();
  m_muzzleTransform.SetTranslation(m_muzzleTransform.GetTranslation() + offset);
  m_muzzleTransform.SetRotation(rotation);
}

void gmActorWeaponBallistic::Aim(const mlVector3D& offset, const mlQuaternion& rotation, float startingSpeed) {
  if (gmWeaponLogicAttributeArtillery* artillery = Artillery()) artillery->startingSpeed = startingSpeed;
  Aim(offset, rotation);
}

// Not a plain getter: it recalculates the target and aims again, in that order because Aim reads
// m_target.
mlVector3D gmActorWeaponBallistic::GetLaunchDirection() {
  CalculateTarget();
  Aim();
  return m_muzzleTransform.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
}
