/*
 * Moves the robot through the air and decides what it does on touching down. Each update steers,
 * applies gravity and poses the arc from the new vertical speed, and may restart the state for a
 * hop; the post-update then tests for ground and hands over to ExitState, or carries on with the
 * normal movement. Derived states call the start here first and then replace the target gravity,
 * which the applied gravity in the shared data follows gradually. The air time and fall distance
 * also sit in the shared data, and the start here does not clear them, so they can run on from one
 * air state to the next.
 */
#include "game/player/states/GM_MorphonStateFallBase.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateMoveOnGround.h"

#include <algorithm>
#include <cmath>

namespace gmMorphonStateFallBaseImpl {
using Ground = gmMorphonStateMoveOnGround;
constexpr float kPi = 3.14159265f;
}  // namespace gmMorphonStateFallBaseImpl

gmMorphonStateFallBase::gmMorphonStateFallBase(const char* name, gmMorphonData* data, bool doubleJumpHeight)
    : gmMorphonStateAim(name, data), m_doubleJumpHeight(doubleJumpHeight), m_data(data) {
  m_allowedGizmites = c_allAbilities;
  // Without data no animation is registered, and SetUseDefaultFallAnimation later just records its
  // flag.
  if (data != nullptr) {
    ComputeLaunchSpeed(*data);
    data->appliedGravity = Character(*data).m_gravity;
    // The landing: slowed, half weight over the still, fading itself out a third of a second before its end.
    gmMorphonStateHost& host = Host(*data);
    // The arc is a pose the fall scrubs by its vertical speed.
    host.AddAnimation(c_arcAnimation, true, true, 0.0f, 1, 1.0f);
    host.AddAnimation(c_landAnimation, true, true, c_landSpeed, 1, c_landPriority, -1, c_landWeight);
    host.SetAnimationDetails(c_landAnimation, c_landTweenOut, -1.0f, true);
  }
}

void gmMorphonStateFallBase::ComputeLaunchSpeed(const gmMorphonData& data) {
  const gmMetaGameHeliantStaticData& c = Character(data);
  const float height = m_doubleJumpHeight ? c.m_doubleJumpHeight : c.m_jumpHeight;
  // Gravity is negative: -10 with a height of 1.8 gives sqrt(36) = 6. A negative product is cut to
  // zero, which ArcTarget handles separately instead of dividing by it.
  m_launchSpeed = std::sqrt(std::max(0.0f, -2.0f * c.m_gravity * height));
}

bool gmMorphonStateFallBase::RechargeGizmite(gmMorphonData&, std::uint64_t id) {
  return (id & gmMorphonStateFallBaseImpl::Ground::c_gizmiteJetPack) == 0;
}

bool gmMorphonStateFallBase::DoAllowGizmite(gmMorphonData& data, std::uint64_t id) {
  // The start does not reset the air time, so a hop or a change between these states does not
  // begin the wait again.
  if ((id & c_airAbilities) != 0) return data.airTime > c_airAbilityDelay;
  return true;
}

bool gmMorphonStateFallBase::DoPulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags) {
  using G = gmMorphonStateFallBaseImpl::Ground;
  const bool activated = (flags & G::c_pulseActivated) != 0;
  const bool changed = (flags & G::c_pulseButtonChanged) != 0;
  // A dash needs only the activated flag, while the jet pack and glide also need the button to
  // have changed in this pulse, so a button merely held does not start them.
  if ((id & (G::c_gizmiteDash | G::c_gizmiteEnhancedDash)) != 0) {
    if (activated) ChangeState(data, G::State_Dash);
    return true;
  }
  if ((id & G::c_gizmiteJetPack) != 0) {
    if (!(activated && changed)) return false;
    ChangeState(data, G::State_PoweredGlide);
    return true;
  }
  if ((id & G::c_gizmiteGlide) != 0) {
    if (activated && changed && Host(data).IsGlideLegal()) ChangeState(data, G::State_Glide);
    return true;
  }
  return true;
}

void gmMorphonStateFallBase::SetUseDefaultFallAnimation(bool enable) {
  m_useDefaultFallAnimation = enable;
  if (m_data == nullptr) return;
  gmMorphonStateHost& host = Host(*m_data);
  // m_arcInControl records whether the arc has been faded in, so repeated calls with one value do
  // not start the fade again.
  if (enable && !m_arcInControl) {
    host.FadeInAnimation(c_arcAnimation, m_fallFadeTime);
    m_arcInControl = true;
  } else if (!enable && m_arcInControl) {
    host.FadeOutAnimation(c_arcAnimation);
    m_arcInControl = false;
  }
}

float gmMorphonStateFallBase::ArcTarget(const gmMorphonData& data) const {
  // With a launch speed of 6, rising at 6 gives 0, the apex gives 0.5 and falling at 6 or faster
  // gives 1. A zero launch speed gives the middle pose.
  const float r = m_launchSpeed > 0.0f ? std::clamp(data.localVelocity.z / m_launchSpeed, -1.0f, 1.0f) : 0.0f;
  return 1.0f - (0.5f + 0.5f * r);
}

void gmMorphonStateFallBase::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  // Off the ground the planted foot holds nothing: the landing plants afresh rather than pulling the robot back
  // to where it took off.
  host.SuspendFootSlip();
  ComputeLaunchSpeed(data);
  m_arcPercent += 0.3f * (ArcTarget(data) - m_arcPercent);
  host.SetAnimationPercent(c_arcAnimation, m_arcPercent);
  // The landing from an earlier touch-down may still be playing.
  host.FadeOutAnimation(c_landAnimation);
  if (m_useDefaultFallAnimation) {
    host.FadeInAnimation(c_arcAnimation, m_fallFadeTime);
    m_arcInControl = true;
  }
  data.aimMode = 0;
  data.readyStance = true;
  data.aimEnabled = true;
  data.orientationBlend = 0.3f;
  data.applyVelocity = true;
  m_timeInState = 0.0f;
  m_gravity = Character(data).m_gravity;
}

void gmMorphonStateFallBase::DoStop(gmMorphonData& data) {
  if (m_arcInControl) Host(data).FadeOutAnimation(c_arcAnimation);
  m_arcInControl = false;
  data.orientationBlend = 1.0f;
}

void gmMorphonStateFallBase::HandleMoveInAir(gmMorphonData& data, float dt) {
  const gmMetaGameHeliantStaticData& c = Character(data);
  mlVector3D v = data.localVelocity;
  v.x += c_airSteer * data.moveVector.x;
  v.y += c_airSteer * data.moveVector.y;
  // Steering may keep a faster take-off but never add to it.
  const float limit = std::max(c.m_maxRunSpeed, data.horizontalSpeed);
  // Both parts are scaled alike, so the stick can still bend the path at full speed: (8, 0)
  // steered by (0, 1) becomes (8, 0.4), then about (7.99, 0.40) under a limit of 8.
  const float horizontal = std::sqrt(v.x * v.x + v.y * v.y);
  if (horizontal > limit && horizontal > 0.0f) {
    v.x *= limit / horizontal;
    v.y *= limit / horizontal;
  }
  // Eased before it is used: from -10 toward -20, the first two frames apply -12 and -13.6.
  data.appliedGravity += c_gravityBlend * (m_gravity - data.appliedGravity);
  v.z += data.appliedGravity * dt;
  data.SetLocalVelocity(v);
  data.moveAngle = data.localVelocityHeading;
  const bool backingAway = std::fabs(mlAngleNormalise(data.moveAngle - data.aimAngles.z)) > c_backingAwayAngle;
  // Rising counts negative, so a climb offsets an equal drop; falling at 5 for 0.02 s adds 0.1
  // when the external velocity is zero.
  data.fallDistance += (data.externalVelocity.z - data.localVelocity.z) * dt;
  const mlVector3D relative = data.localVelocity - data.externalVelocity;
  // 0.25 is 0.5 squared. Below that speed the heading is too unsteady to turn the feet by.
  if (relative.x * relative.x + relative.y * relative.y > 0.25f) {
    const float heading = std::atan2(relative.y, relative.x);
    const float pi = gmMorphonStateFallBaseImpl::kPi;
    data.TurnFeetToward(backingAway ? mlAngleNormalise(heading + pi) : heading, dt, 2.0f * pi);
  }
}

void gmMorphonStateFallBase::DoUpdate(gmMorphonData& data, float dt) {
  const gmMetaGameHeliantStaticData& c = Character(data);
  gmMorphonStateHost& host = Host(data);
  data.stride += 0.1f * (0.75f - data.stride);
  data.airTime += dt;
  m_timeInState += dt;
  HandleMoveInAir(data, dt);
  m_arcPercent += 0.3f * (ArcTarget(data) - m_arcPercent);
  host.SetAnimationPercent(c_arcAnimation, m_arcPercent);
  if (host.HeightAboveGround() < c_rejumpHeight && WasPressed(data, gmMorphonStateFallBaseImpl::Ground::c_commandJump) &&
      data.localGroundNormal.z > data.slideCosines[1]) {
    mlVector3D v = data.localVelocity;
    v.z = std::sqrt(std::max(0.0f, -2.0f * c.m_gravity * c.m_jumpHeight * data.modelScale));
    data.SetLocalVelocity(v);
    host.Hook("JumpLandAt");
    host.Hook("JumpLiftOffAt");
    // The new velocity is set before the restart because the start poses the arc from the vertical
    // speed.
    Stop(data);
    Start(data);
  }
  AimUpdate(data, dt);
}

void gmMorphonStateFallBase::DoPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = Host(data);
  const float vertical = data.localVelocity.z;
  if (vertical < 0.0f) {
    // The reach covers this frame's drop, so a fast fall cannot skip past the ground: 12 down over
    // 1/30 s gives 0.4, while 2 down gives 0.07 and is raised to 0.1. A rising robot is not
    // tested, so a take-off does not land at once.
    const float reach = std::max(dt * -vertical, 0.1f);
    if (host.HeightAboveGround() <= reach && data.localGroundNormal.z >= data.slideCosines[0]) {
      host.SetPlayerHeight(true, true);
      ExitState(data, dt);
      return;
    }
  }
  if (m_standardLanding && WasPressed(data, gmMorphonStateFallBaseImpl::Ground::c_commandTransform)) {
    ChangeState(data, gmMorphonStateFallBaseImpl::Ground::State_TransformToVehicle);
    return;
  }
  MovementPostUpdate(data, dt);
}

void gmMorphonStateFallBase::ExitState(gmMorphonData& data, float) {
  using G = gmMorphonStateFallBaseImpl::Ground;
  // Such a state only loses its vertical speed here and stays current; choosing what follows is
  // left to it.
  if (!m_standardLanding) {
    data.FlattenLocalVelocity();
    return;
  }
  gmMorphonStateHost& host = Host(data);
  // Mounting is tried before the landing hook and the damage, so a fall that ends on a ride costs
  // nothing.
  const int ride = host.MountCreatureUnderFeet();
  if (ride >= 0) {
    ChangeState(data, ride);
    return;
  }
  const bool onCreature = host.CreatureUnderFeet();
  host.Hook("JumpLandAt");
  const gmMetaGameHeliantStaticData& c = Character(data);
  // A fall height of zero or less deals no damage rather than dividing by it.
  if (c.m_fallDamageHeight > 0.0f && data.fallDistance > c.m_fallDamageHeight) {
    gmDamageDetails damage;
    damage.attacker = data.creature;
    damage.hitType = c_fallDamageHitType;
    damage.weaponType = c_fallDamageWeaponType;
    damage.position = mlVector3DZero;
    // Damage starts at the full value and grows with distance: past a height of 10 with a value of
    // 20, a fall of 15 deals 30.
    damage.amount = data.fallDistance / c.m_fallDamageHeight * c.m_fallDamageValue;
    damage.direction = mlVector3D(0.0f, 0.0f, 1.0f);
    damage.pushStrength = data.worldSpeed;
    host.TakeDamage(damage);
    if (c.m_fallDamageRagdolls && !onCreature) {
      ChangeState(data, G::State_Ragdoll);
      return;
    }
  }
  // Slope is tested before speed, so a slow landing on steep ground still skids.
  if (data.localGroundNormal.z < data.slideCosines[1]) {
    ChangeState(data, G::State_Skid);
  } else if (data.horizontalSpeed < c.m_minWalkSpeed) {
    // Rewound first, so that the landing plays from its beginning.
    host.SetAnimationPercent(c_landAnimation, 0.0f);
    host.FadeInAnimation(c_landAnimation, 0.1f);
    ChangeState(data, G::State_Idle);
  } else {
    ChangeState(data, G::State_Run);
  }
}

void gmMorphonStateFallBase::PrepareToFire(gmMorphonData& data) {
  data.fireRequest = true;
}
