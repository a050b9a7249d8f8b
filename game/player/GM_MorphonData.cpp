/*
 * Turns stick readings into a move direction, keeps one velocity in several frames, and moves the
 * robot and measures the ground under it. UpdateInput fills the move vector; the velocity setters
 * refresh the local, self and world velocities and the derived speeds together. In a frame, Update
 * must come before PostUpdate: it copies localVelocity into pendingVelocity, which PostUpdate
 * turns into a displacement before probing the new position. The methods share upVector,
 * frameRotation and its inverse, which must change together, as SetUpVector does.
 */
#include "game/player/GM_MorphonData.h"

#include "foundation/maths/ML_Matrix3x3.h"
#include "game/flow/UT_GameConfig.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/GM_Player.h"

#include <algorithm>
#include <cmath>

namespace gmMorphonDataImpl {
constexpr float kPi = 3.14159265358979f;
const mlVector3D kUp(0.0f, 0.0f, 1.0f);

// Into (−π, π].
float NormaliseAngle(float a) {
  // std::remainder gives −π to π with both ends possible, so the next line folds −π onto π. An
  // angle of 3.5 becomes about −2.78.
  a = std::remainder(a, 2.0f * kPi);
  return a <= -kPi ? a + 2.0f * kPi : a;
}

// For a unit quaternion, negating w alone gives the negated conjugate, which stands for the same
// rotation as the inverse.
mlQuaternion Inverse(const mlQuaternion& q) { return mlQuaternion(-q.w, q.x, q.y, q.z); }
}  // namespace gmMorphonDataImpl

gmMorphonData::gmMorphonData() { Init(); }

void gmMorphonData::Init() {
  // Whether a glide slides along the level's invisible walls (the configuration's switch; off without one).
  glideSlidesOnInvisibleWalls = false;
  if (utGameConfig::IsStarted()) {
    const int index = utGameConfig::GetIndexForLabel(c_glideSlidesOnInvisibleWalls);
    glideSlidesOnInvisibleWalls = index >= 0 && utGameConfig::GetBoolean(index);
  }
  aimAngles = mlEulerAnglesZero;
  previousAimAngles = mlEulerAnglesZero;
  rawMoveStick = lockedMoveStick = moveStick = lookStick = mlVector2D(0.0f, 0.0f);
  moveVector = mlVector3DZero;
  frameRotation = inverseFrameRotation = mlQuaternionIdentity;
  upVector = gmMorphonDataImpl::kUp;
  externalVelocity = mlVector3DZero;
  SetLocalVelocity(mlVector3DZero);
  // Reads the old upVector and frameRotation to build the new frame, so both must be set before
  // this call.
  SetUpVector(gmMorphonDataImpl::kUp);
  moveDirection = mlVector3DZero;
  moveHeading = 0.0f;
  moveInputBlockTimer = 0.0f;
  sensorHeight = 5.0f;
  feetAngle = moveAngle = baseAngle = turnRate = stride = 0.0f;
  orientationBlend = 1.0f;
  applyVelocity = true;
  ragdollExitTimer = 0.0f;
  readyToFire = wasRagdoll = planetaryGravity = moveInputLocked = false;
  maxSpeed = c_maxSpeed;
  countdown = damageFlash = 0.0f;
  groundNormal = localGroundNormal = gmMorphonDataImpl::kUp;
  aimPoint = mlVector3DZero;
  modelScale = 1.0f;
  // No unit normal has a z above 1, so no probe counts as walkable until slideCosines[0] is
  // lowered.
  slideCosines = {1.0f, 1.0f, 1.0f, 1.0f};
  probeFootprint = 2.0f;
  jumps = {};
  nextJumpSlot = 0;
  jumpReadIndex = 0;
}

// Scales the whole stick by its length, so its direction is kept and the result is never longer
// than 1. With a dead zone of 0.2, (0.6, 0) gives t = 0.4 / 0.8 = 0.5 and comes out as (0.125, 0).
// The dead zone must be below 1.
mlVector2D gmMorphonData::ShapeStick(const mlVector2D& stick, float deadZone) {
  const float m = std::sqrt(stick.x * stick.x + stick.y * stick.y);
  if (!(m > 0.0f)) return mlVector2D(0.0f, 0.0f);
  // Inside the dead zone the stick reads as released, not as a small push the other way.
  const float t = std::clamp((m - deadZone) / (1.0f - deadZone), 0.0f, 1.0f);
  const float scale = t * t * t / m;
  return mlVector2D(stick.x * scale, stick.y * scale);
}

void gmMorphonData::UpdateInput(float deadZone) {
  auto axis = [this](int command) { return input != nullptr ? input->GetAxis(command) : 0.0f; };
  const mlVector2D s(-axis(c_commandMoveX), -axis(c_commandMoveY));
  if (!moveInputLocked) {
    moveStick = rawMoveStick = s;
  } else {
    // While locked, rawMoveStick stays at the last reading before the lock, so slow drift adds up
    // toward the unlock distance instead of being forgotten each frame.
    const float dx = s.x - rawMoveStick.x;
    const float dy = s.y - rawMoveStick.y;
    if (std::sqrt(dx * dx + dy * dy) >= c_unlockDistance) {
      moveInputLocked = false;
      moveStick = rawMoveStick = s;
    } else {
      moveStick = lockedMoveStick;
    }
  }
  // Comes after the lock test, so a lock can still be released while movement is blocked.
  if (moveInputBlockTimer > 0.0f) moveStick = mlVector2D(0.0f, 0.0f);
  lookStick = freeLook ? mlVector2D(-axis(c_commandFreeLookX), -axis(c_commandFreeLookY))
                       : mlVector2D(-axis(c_commandLookX), -axis(c_commandLookY));
  moveStick = ShapeStick(moveStick, deadZone);
  lookStick = ShapeStick(lookStick, deadZone);

  // Must be read before moveVector is overwritten: the drop in length since the last call decides
  // whether the stick is being let go.
  const float previous = moveVector.MagnitudeSquared();
  moveVector = mlVector3D(moveStick.y, moveStick.x, 0.0f);
  if (player != nullptr) {
    moveVector = player->TransformCameraToWorld3D(moveVector, upVector, frameRotation, inverseFrameRotation);
  }
  const float now = moveVector.MagnitudeSquared();
  // While the length drops, moveDirection and moveHeading stay, so a stick springing back to its
  // centre doesn't turn the robot. From length 1 to 0.5, the squares 1 and 0.25 differ by more
  // than 0.0025, and the old direction is scaled by 0.5.
  if (now < previous - 0.0025f) {
    // Letting go: the vector shrinks along the last direction.
    moveVector = moveDirection * std::sqrt(now);
  } else if (now > 0.0f) {
    if (now > 1.0f) moveVector.Normalise();
    moveDirection = moveVector;
    moveDirection.Normalise();
    moveHeading = std::atan2(moveDirection.y, moveDirection.x);
  }
}

void gmMorphonData::RecalculateVelocityVariables() {
  speed = localVelocity.Magnitude();
  localVelocityDirection = speed > 0.0f ? localVelocity * (1.0f / speed) : mlVector3DZero;
  // Below this the old heading is kept, since a nearly still robot has no meaningful direction.
  if (std::fabs(localVelocity.x) > 0.01f || std::fabs(localVelocity.y) > 0.01f)
    localVelocityHeading = std::atan2(localVelocity.y, localVelocity.x);
  horizontalSpeed = std::sqrt(localVelocity.x * localVelocity.x + localVelocity.y * localVelocity.y);
  worldSpeed = externalVelocity.MagnitudeSquared() > 0.0f ? worldVelocity.Magnitude() : speed;
}

// Only the robot's own velocity is clamped; externalVelocity is added afterwards, so worldSpeed
// can exceed maxSpeed on a moving carrier.
void gmMorphonData::SetLocalVelocity(const mlVector3D& v) {
  localVelocity = v;
  if (v.MagnitudeSquared() > maxSpeed * maxSpeed) localVelocity = v * (maxSpeed / v.Magnitude());
  selfVelocity = frameRotation.TransformVector(localVelocity);
  worldVelocity = externalVelocity.MagnitudeSquared() > 0.0f ? selfVelocity + externalVelocity : selfVelocity;
  RecalculateVelocityVariables();
}

void gmMorphonData::SetLocalWalkVelocityForward() {
  SetLocalVelocity(mlVector3D(std::cos(feetAngle), std::sin(feetAngle), 0.0f) * c_scriptedWalkSpeed);
}

void gmMorphonData::SetVelocity(const mlVector3D& v) {
  worldVelocity = v;
  if (v.MagnitudeSquared() > maxSpeed * maxSpeed) worldVelocity = v * (maxSpeed / v.Magnitude());
  localVelocity = inverseFrameRotation.TransformVector(worldVelocity);
  selfVelocity = frameRotation.TransformVector(localVelocity);
  RecalculateVelocityVariables();
}

void gmMorphonData::FlattenLocalVelocity() {
  SetLocalVelocity(mlVector3D(localVelocity.x, localVelocity.y, 0.0f));
}

// Expects a unit vector. The old forward axis is turned along with the up vector, then both cross
// products make it square to the new one, so rounding doesn't build up over repeated calls.
void gmMorphonData::SetUpVector(const mlVector3D& up) {
  const mlQuaternion r = mlQuaternionFromVectorRotation(upVector, up);
  const mlVector3D kept = gmMorphonDataImpl::Inverse(r).TransformVector(localVelocity);
  mlVector3D forward = r.TransformVector(frameRotation.TransformVectorX());
  forward.Normalise();
  mlVector3D side = mlVectorCross(up, forward);
  side.Normalise();
  forward = mlVectorCross(side, up);
  forward.Normalise();
  frameRotation = mlQuaternionFromRotationMatrix(mlMatrix3x3(forward, side, up));
  inverseFrameRotation = gmMorphonDataImpl::Inverse(frameRotation);
  upVector = up;
  upOrientation = frameRotation;
  SetLocalVelocity(kept);
}

// Moves turnRate toward the wanted rate by at most `step`, then turns by it. Neither dt nor
// maxRate may be negative, or the clamp's bounds would cross.
void gmMorphonData::TurnMoveToward(float target, float dt, float maxRate) {
  const float accel = maxRate / 0.25f;
  const float step = accel * dt;
  const float diff = gmMorphonDataImpl::NormaliseAngle(target - moveAngle);
  float wanted = diff > 0.0f ? maxRate : -maxRate;
  // The angle within which the turn slows down. With maxRate 4 and turnRate 4, accel is 16 and the
  // bound 1 radian; at 0.5 radians left the wanted rate is halved to 2.
  const float bound = accel > 0.0f ? (std::fabs(turnRate) / accel) * maxRate : 0.0f;
  if (std::fabs(diff) < bound) wanted *= std::fabs(diff) / bound;
  turnRate += std::clamp(wanted - turnRate, -step, step);
  moveAngle = gmMorphonDataImpl::NormaliseAngle(moveAngle + turnRate * dt);
}

// Both angles are measured from baseAngle, so the feet swing past the base direction and never
// through its opposite. With base 0, feet 3 and target −3, they go to 1.8.
void gmMorphonData::TurnFeetToward(float target, float, float) {
  const float p = gmMorphonDataImpl::NormaliseAngle(feetAngle - baseAngle);
  const float q = gmMorphonDataImpl::NormaliseAngle(target - baseAngle);
  feetAngle = baseAngle + p + 0.2f * (q - p);
}

void gmMorphonData::LockMoveInput(bool lock) {
  moveInputLocked = lock;
  lockedMoveStick = rawMoveStick;
}

// rawMoveStick is left alone, so the unlock distance counts from the last real reading, not from
// `stick`. UpdateInput still shapes the given value by the dead zone.
void gmMorphonData::LockMoveInputAt(const mlVector2D& stick) {
  moveInputLocked = true;
  lockedMoveStick = stick;
}

// The slots form a ring: a fifth jump overwrites the oldest, whether it was read or not.
void gmMorphonData::RegisterJump(const JumpInfo& info) {
  jumps[nextJumpSlot] = info;
  IncrementJumpIndex(nextJumpSlot);
}

void gmMorphonData::Update(float dt, const mlVector3D& position, bool ragdoll) {
  mlVector3D wanted = upVector;
  // Beyond 100 units from the world origin, up points away from the origin; nearer, the last up
  // vector stays.
  if (planetaryGravity && position.MagnitudeSquared() > 10000.0f) wanted = position;
  if (wanted.x != upVector.x || wanted.y != upVector.y || wanted.z != upVector.z) {
    wanted.Normalise();
    SetUpVector(wanted);
  }
  moveInputBlockTimer = std::max(0.0f, moveInputBlockTimer - dt);
  // Tests wasRagdoll before the next line replaces it, so the timer starts at 1 only on the frame
  // the ragdoll ends.
  ragdollExitTimer = (!ragdoll && wasRagdoll) ? 1.0f : std::max(0.0f, ragdollExitTimer - dt);
  wasRagdoll = ragdoll;
  countdown = std::max(0.0f, countdown - dt);
  pendingVelocity = localVelocity;
}

void gmMorphonData::PostUpdate(float dt, mlVector3D& position, mlQuaternion& orientation, bool lookState) {
  // At 0 the caller's orientation is untouched, at 1 it snaps to the feet's angle.
  if (orientationBlend > 0.0f) {
    mlQuaternion target = frameRotation * mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), feetAngle);
    if (orientationBlend < 1.0f) target = mlQuaternionInterpolate(orientationBlend, orientation, target, 0);
    orientation = target;
  }
  if (applyVelocity) {
    // The foot slip runs only while a state on the ground has it started: what it wrote this frame keeps the
    // planted foot where it was put down.
    const mlVector3D& velocity = slipDisplacementSet ? slipDisplacementVelocity : pendingVelocity;
    position = position + frameRotation.TransformVector(velocity) * dt;
    pendingVelocity = mlVector3DZero;
  }
  // Cleared even when applyVelocity is off, so a slip cannot carry over into the next frame.
  slipDisplacementVelocity = mlVector3DZero;
  slipDisplacementSet = false;
  BuildGroundHeightData(dt, position, lookState);
}

void gmMorphonData::CollisionCheck(gmMorphonDataGroundTestResult& result, mlVector3D& hitPoint,
                                   const mlVector3D& origin, float upOffset, float downOffset, bool swept) const {
  // With offsets 3.5 and −300 the test runs from 4 above the origin to 296.5 below it. Heights are
  // positive for contacts below the origin, negative for those above.
  const mlVector3D start = origin + upVector * (0.5f + upOffset);
  const mlVector3D end = origin + upVector * (upOffset + downOffset);
  gmMorphonDataGroundTestResult contact;
  if (groundTest && groundTest(start, end, swept, contact)) {
    result.height = -(upVector * (contact.point - origin));
    result.point = contact.point;
    result.normal = contact.normal;
    result.hit = true;
    result.flags = contact.flags;
    result.dynamicObject = contact.dynamicObject;
    result.creatureEntity = contact.creatureEntity;
    result.plainEntity = contact.plainEntity;
    hitPoint = contact.point;
    return;
  }
  // Point, normal and flags keep their earlier values on a miss, so check `hit` before reading
  // them.
  result.hit = false;
  result.height = -downOffset;
  result.dynamicObject = nullptr;
  result.creatureEntity = nullptr;
  result.plainEntity = nullptr;
}

void gmMorphonData::BuildGroundHeightData(float dt, const mlVector3D& position, bool lookState) {
  // Falling widens the upward allowance by the distance dropped in a frame: at −60 and dt 1/60 it
  // is 2.5, so ground just passed through still counts.
  const float rise = worldVelocity.z < 0.0f ? 1.5f - dt * worldVelocity.z : 1.5f;
  const float s = probeFootprint / 3.0f;
  const mlVector3D a = frameRotation.TransformVector(mlVector3D(s, 0.0f, 0.0f));
  const mlVector3D b = frameRotation.TransformVector(mlVector3D(0.0f, s, 0.0f));
  float minHeight = c_noGround;
  float minWalkableHeight = c_noGround;
  bool anyWalkable = false;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int k = 3 * i + j;
      gmMorphonDataGroundTestResult& sphere = groundProbes[k];
      gmMorphonDataGroundTestResult& line = groundProbes[k + 9];
      const mlVector3D probe = position + a * static_cast<float>(i - 1) + b * static_cast<float>(j - 1);
      mlVector3D hitPoint = probe;
      CollisionCheck(sphere, hitPoint, probe, 3.5f, -300.0f, true);
      const float h = sphere.height;
      line.hit = line.used = line.walkable = false;
      // Ground too far above the feet is no floor; the cleared line result also keeps this probe
      // out of the averages below.
      if (h <= -rise) continue;
      // A missed sphere test leaves no contact to start the line from: the probe stays unwalkable.
      if (sphere.hit) {
        CollisionCheck(line, hitPoint, hitPoint + mlVector3D(0.01f, 0.001f, 0.0f), 3.5f, -300.0f, false);
        minHeight = std::min(minHeight, h);
        if (line.hit && line.normal.z > slideCosines[0]) {
          line.walkable = true;
          minWalkableHeight = std::min(minWalkableHeight, h);
          anyWalkable = true;
        }
      }
      // Fading in stops the averaged height from jumping when a probe finds new ground: at 60
      // frames a second it takes 12 frames.
      line.weight = line.walkable ? std::min(1.0f, line.weight + dt / c_probeFadeTime)
                                  : std::max(0.0f, line.weight - dt / c_probeFadeTime);
    }
  }
  // Heights count downward, so the smallest is the highest surface. Walkable heights of 0.1, 0.3
  // and 5 at full weight give 0.2, as the third lies over 3 below the first.
  const float reference = anyWalkable ? minWalkableHeight : minHeight;
  mlVector3D normalSum = mlVector3DZero;
  float heightSum = 0.0f;
  float weightSum = 0.0f;
  for (int k = 0; k < 9; ++k) {
    const gmMorphonDataGroundTestResult& sphere = groundProbes[k];
    gmMorphonDataGroundTestResult& line = groundProbes[k + 9];
    if (!sphere.hit || !line.hit || !(line.normal.z > slideCosines[0])) continue;
    const float d = sphere.height - reference;
    if (d < -0.001f || d >= 3.0f) continue;
    normalSum += line.normal * line.weight;
    heightSum += sphere.height * line.weight;
    weightSum += line.weight;
    line.used = true;
  }
  if (weightSum > 0.01f) {
    groundResult.height = heightSum / weightSum;
    groundResult.normal = normalSum * (1.0f / weightSum);
    groundResult.normal.Normalise();
  } else {
    // Walkable ground whose weights are still almost 0, as after a tiny dt, counts as directly
    // underfoot rather than as missing.
    groundResult.height = (planetaryGravity || !anyWalkable) ? c_noGround : 0.0f;
    groundResult.normal = upVector;
  }
  groundResult.dynamicObject = nullptr;
  groundResult.creatureEntity = nullptr;
  groundResult.plainEntity = nullptr;
  groundResult.flags = 0;
  // Takes the first value found for each field separately, swept tests before lines, so the fields
  // may come from different probes.
  for (const gmMorphonDataGroundTestResult& result : groundProbes) {
    if (!result.hit) continue;
    if (groundResult.dynamicObject == nullptr) groundResult.dynamicObject = result.dynamicObject;
    if (groundResult.creatureEntity == nullptr) groundResult.creatureEntity = result.creatureEntity;
    if (groundResult.plainEntity == nullptr) groundResult.plainEntity = result.plainEntity;
    if (groundResult.flags == 0) groundResult.flags = result.flags;
  }
  if (lookState) groundResult.height = 0.0f;
  // Set even when nothing was found; missing ground shows only as a height of c_noGround.
  groundResult.hit = true;
  groundFlags = groundResult.flags;
  groundNormal = groundResult.normal;
  localGroundNormal = inverseFrameRotation.TransformVector(groundNormal);
  groundUpVector = groundNormal;
  onDynamicObject = groundResult.dynamicObject != nullptr;
}
