/*
 * Holds what the ground states share: choosing a speed, turning it into velocity and stride,
 * launching a jump and deciding which state comes next. The desired speed comes from the stick,
 * the final speed limits how fast it may change, and HandleMovement applies the result, after
 * which LimitVelocity may cancel it in front of a steep rise. WalkRunPostUpdate then tests the
 * ways out in order of priority. Speeds, slopes and stride pass between these steps through the
 * shared data.
 */
#include "game/player/states/GM_MorphonStateMoveOnGround.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>
#include <cmath>

namespace gmMorphonStateMoveOnGroundImpl {
// The uphill stop probes from this far above the point two frames ahead to as far below it.
constexpr float kProbeReach = 5.0f;
}  // namespace gmMorphonStateMoveOnGroundImpl

gmMorphonStateMoveOnGround::gmMorphonStateMoveOnGround(const char* name, gmMorphonData* data)
    : gmMorphonStateAim(name, data) {}

void gmMorphonStateMoveOnGround::AddLocomotionCycles(gmMorphonData& data, const char* forward, const char* backward) {
  gmMorphonStateHost& host = Host(data);
  for (const char* name : {forward, backward}) {
    host.AddAnimation(name, true, true, 0.0f, 2, 1.0f);
    // HandleMovement writes only the percent of "Neutral", so a cycle has to be tied to it to
    // follow the stride.
    host.SynchroniseAnimationToNeutral(name);
  }
}

void gmMorphonStateMoveOnGround::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  host.StartMotionShader(0);
  host.StartMotionShader(1);
  // Cleared on entry and exit alike, so no distance from an earlier fall is carried over.
  data.fallDistance = 0.0f;
  data.applyVelocity = true;
}

void gmMorphonStateMoveOnGround::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  host.StopMotionShader(0);
  host.StopMotionShader(1);
  data.fallDistance = 0.0f;
}

bool gmMorphonStateMoveOnGround::DoPulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags) {
  // The id is a bit mask, so either dash will do, but only on the pulse that activates it.
  if ((id & (c_gizmiteDash | c_gizmiteEnhancedDash)) != 0 && (flags & c_pulseActivated) != 0)
    ChangeState(data, State_Dash);
  return true;
}

void gmMorphonStateMoveOnGround::DoMelee(gmMorphonData& data, gmCreatureBase* target) {
  ChangeState(data, State_Melee);
  // Written after the call that changes state, so nothing done in that call can overwrite it.
  data.meleeTarget = target;
}

float gmMorphonStateMoveOnGround::PickDesiredSpeed(const gmMorphonData& data) {
  const gmMetaGameHeliantStaticData& c = Character(data);
  const float length = data.moveVector.Magnitude();
  if (length == 0.0f) return 0.0f;
  // There is no blend between the two: a push of 0.5 asks for walking speed, and one above 0.99
  // for full running speed.
  return (length <= 0.99f ? c.m_walkSpeed : c.m_maxRunSpeed) * data.modelScale;
}

float gmMorphonStateMoveOnGround::PickFinalSpeed(const gmMorphonData& data, float dt, float desired) {
  const gmMetaGameHeliantStaticData& c = Character(data);
  const float current = data.speed;
  // The walking and running bands added together, without the gap between them: walk 1 to 2 and
  // run 4 to 8 give 5 at scale 1.
  const float range =
      ((c.m_maxRunSpeed - c.m_minRunSpeed) + (c.m_maxWalkSpeed - c.m_minWalkSpeed)) * data.modelScale;
  float speed = desired;
  if (desired > current) {
    // With a range of 5, a time of 0.5 and dt 0.02 the step is 0.2. A time of zero can't be
    // divided by, so the whole range is allowed at once.
    const float step = c.m_zeroToFullAccelerationTime > 0.0f ? range / c.m_zeroToFullAccelerationTime * dt : range;
    if (speed - current > step) speed = current + step;
    // A start from rest jumps straight to the slowest walk instead of creeping up to it.
    if (speed < c.m_minWalkSpeed) speed = c.m_minWalkSpeed;
    // Speeds between walking and running are hurried through: with a walk up to 2 and a run from
    // 4, 3 becomes 3.2.
    if (speed > c.m_maxWalkSpeed && speed < c.m_minRunSpeed) speed += 0.2f * (c.m_minRunSpeed - speed);
  } else {
    const float step = c.m_fullToZeroDecelerationTime > 0.0f ? range / c.m_fullToZeroDecelerationTime * dt : range;
    if (current - speed > step) speed = current - step;
    // Below the slowest walk the robot stops outright.
    if (speed < c.m_minWalkSpeed) speed = 0.0f;
    // The same gap on the way down, pulled toward the walk: 3 becomes 2.8. An unchanged desired
    // speed takes this branch too.
    if (speed > c.m_maxWalkSpeed && speed < c.m_minRunSpeed) speed += 0.2f * (c.m_maxWalkSpeed - speed);
  }
  return speed;
}

float gmMorphonStateMoveOnGround::PickMaxTurnRate(const gmMorphonData& data, float speed) {
  const gmMetaGameHeliantStaticData& c = Character(data);
  const float span = c.m_maxRunSpeed - c.m_minWalkSpeed;
  // Places the speed between slowest walk and fastest run: with 1 and 9, a speed of 5 gives 0.5,
  // so turn rates of 360 and 180 degrees give 270. An empty span falls back to the walking rate.
  const float t = span > 0.0f ? std::clamp((speed - c.m_minWalkSpeed) / span, 0.0f, 1.0f) : 0.0f;
  return (c.m_maxWalkTurnRate + t * (c.m_maxRunTurnRate - c.m_maxWalkTurnRate)) * c_degreesToRadians;
}

bool gmMorphonStateMoveOnGround::DoWeWantToMoveBackward(const gmMorphonData& data) {
  const float limit = Character(data).m_moveBackwardAngle * c_degreesToRadians;
  // Normalised because the two angles may lie either side of the half turn: 3.0 against -3.0
  // differs by 6.0, which is really about -0.28 and not backward.
  const float off = mlAngleNormalise(data.moveHeading - data.aimAngles.z);
  return off < -limit || off > limit;
}

void gmMorphonStateMoveOnGround::HandleMovement(gmMorphonData& data, float speed, float dt, float strideLength) {
  data.SetLocalVelocity(mlVector3D(speed * std::cos(data.moveAngle), speed * std::sin(data.moveAngle), 0.0f));
  const float length = strideLength * data.modelScale;
  // A cycle of no length would divide by zero, so the stride then stays where it is.
  if (length > 0.0f) {
    float stride = data.stride + speed * dt / length;
    // Keeps only the fraction, for either direction: 1.05 becomes 0.05 and -0.1 becomes 0.9.
    if (stride < 0.0f || stride > 1.0f) stride -= std::floor(stride);
    data.stride = stride;
  }
  Host(data).SetAnimationPercent("Neutral", data.stride);
  // Comes last because it may replace the velocity just set with zero.
  LimitVelocity(data, dt);
}

void gmMorphonStateMoveOnGround::HandleFootDown(gmMorphonData& data, float rightStart, float rightEnd,
                                                float leftStart, float leftEnd, bool hard) {
  int foot = gmMorphonStateHost::Foot_None;
  // Both ends count and the right foot wins an overlap. A range can't run past the end of the
  // cycle: 0.9 to 0.1 would match nothing.
  if (rightStart <= data.stride && data.stride <= rightEnd)
    foot = gmMorphonStateHost::Foot_Right;
  else if (leftStart <= data.stride && data.stride <= leftEnd)
    foot = gmMorphonStateHost::Foot_Left;
  Host(data).SetFootDown(foot, foot == gmMorphonStateHost::Foot_None ? false : hard);
}

void gmMorphonStateMoveOnGround::LimitVelocity(gmMorphonData& data, float dt) {
  using namespace gmMorphonStateMoveOnGroundImpl;
  // A move of 0.1 or less in this frame is not worth a probe.
  if ((data.selfVelocity * dt).MagnitudeSquared() <= 0.01f) return;
  gmMorphonStateHost& host = Host(data);
  const mlVector3D ahead = host.GetPosition() + data.selfVelocity * (2.0f * dt);
  gmMorphonDataGroundTestResult result;
  mlVector3D hit = mlVector3DZero;
  data.CollisionCheck(result, hit, ahead, kProbeReach, -2.0f * kProbeReach, false);
  // The dot product is negative only when moving into the slope, so level and downhill moves are
  // left alone.
  if (!result.hit || result.normal * data.selfVelocity >= 0.0f) return;
  const gmMetaGameHeliantStaticData& c = Character(data);
  // A smaller normal z means a steeper slope. The second cosine stops only a robot below the
  // slowest run, the first stops it at any speed.
  const bool tooSteepToWalk = result.normal.z <= data.slideCosines[1] && data.speed < c.m_minRunSpeed;
  const bool tooSteep = result.normal.z <= data.slideCosines[0];
  if (tooSteepToWalk || tooSteep) {
    data.SetLocalVelocity(mlVector3DZero);
    host.SuspendFootSlip();
  }
}

void gmMorphonStateMoveOnGround::HandleJump(gmMorphonData& data, bool alongGroundNormal) {
  const gmMetaGameHeliantStaticData& c = Character(data);
  gmMorphonStateHost& host = Host(data);
  float height = c.m_jumpHeight;
  if (host.HasBoostJump()) height += c.m_doubleJumpHeight;
  height *= data.modelScale;
  // The speed that just reaches the height, from v² = 2gh with gravity negative: -10 and a height
  // of 5 give 10. The max keeps the root from a negative value.
  const float launch = std::sqrt(std::max(0.0f, -2.0f * c.m_gravity * height));
  mlVector3D velocity = data.localVelocity;
  // Along the normal the launch is added to the present velocity; otherwise it replaces the
  // vertical part, so earlier rising or sinking doesn't alter the height.
  if (alongGroundNormal)
    velocity = velocity + data.groundResult.normal * launch;
  else
    velocity.z = launch;
  velocity = velocity + data.externalVelocity;
  data.SetLocalVelocity(velocity);
  gmMorphonData::JumpInfo jump;
  jump.valid = true;
  jump.position = host.GetPosition();
  // Read back after the velocity is set, so the record includes the launch and the external
  // velocity.
  jump.velocity = data.localVelocity;
  data.RegisterJump(jump);
  host.Hook("JumpLiftOffAt");
}

void gmMorphonStateMoveOnGround::WalkRunPostUpdate(gmMorphonData& data, float dt, bool running, bool* sharpTurn) {
  MovementPostUpdate(data, dt);
  const gmMetaGameHeliantStaticData& c = Character(data);
  // The first test that matches returns, so the order is the priority. The limit for falling comes
  // before the one for skidding, which would otherwise catch the same slopes.
  if (data.localGroundNormal.z < data.slideCosines[0]) {
    ChangeState(data, State_Fall);
    return;
  }
  if (data.localGroundNormal.z < data.slideCosines[1]) {
    ChangeState(data, State_Skid);
    return;
  }
  if (WasPressed(data, c_commandJump)) {
    // The launch must be in the data before the jump state starts.
    HandleJump(data, false);
    ChangeState(data, State_Jump);
    return;
  }
  if (WasPressed(data, c_commandTransform)) {
    ChangeState(data, State_TransformToVehicle);
    return;
  }
  // Running starts halfway across the gap but ends only at the fastest walk: with 2 and 4, above 3
  // and at 2. The distance between the two keeps the states from flipping back and forth.
  if (!running && data.speed > data.modelScale * 0.5f * (c.m_maxWalkSpeed + c.m_minRunSpeed)) {
    ChangeState(data, State_Run);
    return;
  }
  if (running && data.speed <= data.modelScale * c.m_maxWalkSpeed) {
    ChangeState(data, State_Walk);
    return;
  }
  // The stick must be centred as well, or a robot just setting off would be sent back to idle.
  if (data.speed < data.modelScale * c.m_minWalkSpeed && data.moveStick.x == 0.0f && data.moveStick.y == 0.0f) {
    data.SetLocalVelocity(mlVector3DZero);
    ChangeState(data, State_Idle);
    return;
  }
  if (running) {
    if (data.speed > data.modelScale * 2.0f * c.m_maxRunSpeed) {
      ChangeState(data, State_Skid);
      return;
    }
    // The caller's flag is used up here, so one sharp turn gives one skid; null means the caller
    // doesn't track turns.
    if (sharpTurn != nullptr && *sharpTurn) {
      *sharpTurn = false;
      ChangeState(data, State_Skid);
      return;
    }
  }
  gmMorphonStateHost& host = Host(data);
  // Reached only when nothing above changed the state, so the height is set only for a robot still
  // walking or running.
  if (host.GroundUnder())
    host.SetPlayerHeight(false, true);
  else
    ChangeState(data, State_Fall);
}
