/*
 * Carries the robot through a limp fall and back onto its feet. DoStart hands the skeleton to the
 * ragdoll controller and clears the timers; DoUpdate adds up rest and sliding until a limit, a
 * request or a missing ragdoll calls TriggerRecover, which cross-fades to a get-up animation that
 * leads to state 0. DoPostUpdate measures velocity from the m_frameStart stored by DoUpdate, so it
 * has to run after it. A destroyed mission diverts the update into DeathSequence, which reuses the
 * same timers and m_recoverNow. DoStop restores collision and animation.
 */
#include "game/player/states/GM_MorphonStateRagdoll.h"

#include "game/actors/GM_DamageDetails.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"

#include <algorithm>
#include <cmath>

gxColor g_gmDeathSequenceBackgroundFilterColor(1.0f, 0.6f, 0.6f, 0.6f);

namespace {
gmMorphonStateHost& HostOf(const gmMorphonData& data) { return gmMorphonStateHost::Of(data); }

// A zero vector comes back as zero instead of being divided by its length.
mlVector3D Normalised(const mlVector3D& v) {
  const float length = v.Magnitude();
  return length > 0.0f ? v * (1.0f / length) : mlVector3DZero;
}

// Without an episode the result is 0, which is neither destroyed (1) nor failed (2), so the
// ordinary ragdoll runs.
int MissionStatus() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetMissionStatus() : 0;
}
}  // namespace

gmMorphonStateRagdoll::gmMorphonStateRagdoll(gmMorphonData* data) : gmMorphonState("Ragdoll", data), m_data(data) {
  m_allowedGizmites = 0;
  if (data != nullptr)
    for (const char* getUp : c_getUpNames) HostOf(*data).AddAnimation(getUp, true, true, 1.0f, 1, 1.5f);
  if (gmAnimationControllerRagdoll* controller = Controller()) {
    controller->jointSet = 0;
    controller->ragdollPool = 0;
  }
}

gmAnimationControllerRagdoll* gmMorphonStateRagdoll::Controller() const {
  return m_data != nullptr ? HostOf(*m_data).RagdollController() : nullptr;
}

// Looked up on every call and not cached; null covers a missing controller as well as a controller
// without a ragdoll, so callers test it each time.
gmRagDoll* gmMorphonStateRagdoll::Ragdoll() const {
  gmAnimationControllerRagdoll* controller = Controller();
  return controller != nullptr ? controller->GetRagDoll() : nullptr;
}

void gmMorphonStateRagdoll::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = HostOf(data);
  m_restLimit = c_restLimit;
  m_totalLimit = data.planetaryGravity ? c_planetaryTotalLimit : c_totalLimit;
  m_slidingLimit = c_slidingLimit;
  m_totalTime = m_slidingTime = m_restTime = m_movingTime = 0.0f;
  m_recovering = m_pullbackStarted = m_launched = false;
  if (gmSidekickActor* sidekick = host.GetSidekick(); sidekick != nullptr && sidekick->IsLinking())
    sidekick->SetState(gmSidekickActor::c_stateFollow);
  host.StopAllMotionShaders();
  host.StartMotionShader(3);
  const int previous = host.GetPreviousState();
  if (previous == 8 || (previous >= 12 && previous <= 15)) {
    // From the vehicle form or a transformation: on its back at once, a little ahead.
    host.SetAnimationPercent(c_getUpNames[1], 0.0f);
    host.SetAnimationPlayback(c_getUpNames[1], 0.0f, false);
    host.FadeInAnimation(c_getUpNames[1], 0.01f);
    // This step is longer than the 0.01 second fade, and it has to come before animation is
    // suspended below.
    host.AdvanceAnimation(0.0333333f);
    const mlQuaternion orientation = host.GetOrientation();
    host.SetPlacement(host.GetPosition() + orientation.TransformVectorX() * c_vehicleLieAhead, orientation);
  }
  host.SuspendAnimation(true);
  host.LimbControllers(false, 0.0f);
  host.ShowVehicleBody(false);
  host.EnableCollision(false, false);
  data.countdown = 0.0f;
  data.aimEnabled = false;
  data.applyVelocity = false;
  if (gmAnimationControllerRagdoll* controller = Controller()) {
    controller->SetSkeletonPosition(host.GetPosition());
    controller->SetPlaying(true);
    controller->SetWeight(1.0f);
  }
  host.SetCameraScript(m_cameraScriptType, 0.5f);
  // The flag has two uses: in the ordinary update it asks for recovery at once, in the death
  // sequence it marks the entry work as done. Left true by that sequence, it makes the next
  // ordinary update get the robot up without waiting.
  m_recoverNow = false;
  // A controller that got no ragdoll skips the joints; the update gets the robot up at once.
  if (gmRagDoll* ragdoll = Ragdoll())
    for (int joint = 0; joint < ragdoll->GetJointCount(); ++joint)
      ragdoll->SetJointVelocity(joint, data.worldVelocity);
}

void gmMorphonStateRagdoll::DoUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = HostOf(data);
  // DoPostUpdate divides the movement since this point by dt.
  m_frameStart = host.GetPosition();
  data.Update(dt, m_frameStart, true);
  if (gmRagDoll* ragdoll = Ragdoll()) {
    // A local copy, so raising 19.6 to 300 in the home world episode does not affect the gravity
    // test in DoPostUpdate.
    float gravity = m_ragdollGravity;
    const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
    if (episode != nullptr && episode->GetEpisode() == c_homeWorldEpisode)
      gravity = std::max(gravity, c_homeWorldMinimumGravity);
    ragdoll->upDirection = data.upVector;
    ragdoll->gravityStrength = gravity;
  }
  // Tested before the recovery code, so a death while getting up also holds back the change to
  // state 0.
  if (MissionStatus() == c_missionDestroyed) {
    DeathSequence(data, dt);
    return;
  }
  if (!m_recovering) {
    HandleCollisionDamage(data);
    m_totalTime += dt;
    // The timers add up and are not cleared by movement: 0.3 seconds at rest, a tumble and another
    // 0.3 seconds exceed the 0.5 limit.
    if (RagdollStationary()) {
      m_restTime += dt;
    } else if (RagdollSliding()) {
      m_slidingTime += dt;
    }
    data.wasRagdoll = true;
    if (!m_recoverNow && Ragdoll() != nullptr && m_restTime <= m_restLimit && m_totalTime <= m_totalLimit &&
        m_slidingTime <= m_slidingLimit)
      return;
    m_recoverNow = false;
    TriggerRecover(data);
  }
  // Not an else branch: the frame that triggers recovery also passes through here. A get-up
  // animation that is not in control does not hold the state, which then ends at once.
  if (m_recovering) {
    const char* getUp = c_getUpNames[m_getUpChoice];
    if (host.AnimationInControl(getUp) && host.GetAnimationPercent(getUp) < c_getUpDoneAt) return;
    host.SetState(0);
  }
}

void gmMorphonStateRagdoll::DeathSequence(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = HostOf(data);
  if (!m_recoverNow) {
    m_recoverNow = true;
    m_totalTime = m_slidingTime = m_movingTime = 0.0f;
    host.BeginDeathSequenceScreen();
  }
  // Timed on the unscaled step because the world is slowed to a tenth below; on scaled time, 6
  // seconds of rest would last 60.
  const float t = host.UnscaledTimeStep(dt);
  if (RagdollStationary()) {
    if (!m_pullbackStarted) {
      host.HookAt("DeathSequence_CameraBeginPullback", host.GetPosition());
      m_pullbackStarted = true;
    }
    // Here m_totalTime counts only rest, unlike in DoUpdate, where it counts the whole fall.
    m_totalTime += t;
  } else if (RagdollSliding()) {
    m_slidingTime += t;
    if (m_slidingTime > m_slidingLimit) {
      host.HookAt("DeathSequence_CameraBeginPullback", host.GetPosition());
      m_pullbackStarted = true;
    }
  } else {
    m_movingTime += t;
  }
  data.SetLocalVelocity(mlVector3DZero);
  data.wasRagdoll = true;
  host.RequestTimeScale(1, c_deathWorldScale);
  // Any one timer reaching its limit ends the wait: 6 seconds at rest, 15 moving or 3 sliding.
  if (m_totalTime < c_deathRestTime && m_movingTime < c_deathMovingTime && m_slidingTime < m_slidingLimit) return;
  // The revive is read from, and emptied in, the slot that holds the Revive companion.
  gmGizmiteAbility* revive = host.FindGizmite(c_reviveId);
  // Any charge other than zero is enough for a revive, and all of it is spent.
  if (revive != nullptr && revive->GetChargePercentage() != 0.0f) {
    host.RequestTimeScale(0, 1.0f);
    host.RequestTimeScale(1, 1.0f);
    gmMetaGame::ResetEpisode(true);
    revive->SetChargePercentage(0.0f);
    revive->SetCurrentChargeSegment(0);
    host.SetRenderEffect(c_reviveEffect);
  } else if (gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData()) {
    // The failed status no longer matches the test in DoUpdate, so later updates do not enter this
    // sequence.
    episode->SetMissionStatus(c_missionFailed);
  }
}

void gmMorphonStateRagdoll::DoPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = HostOf(data);
  host.ShowVehicleBody(false);
  const mlVector3D p = host.GetPosition();
  data.SetVelocity(dt > 0.0f ? (p - m_frameStart) * (1.0f / dt) : mlVector3DZero);
  if (!data.planetaryGravity) return;
  const mlVector3D v = data.worldVelocity;
  // The dot product of velocity and position is negative while the robot moves toward the origin.
  const float inward = v * p;
  const float squared = p.MagnitudeSquared();
  // Splits two behaviours by the state's own gravity: up to 3000 the robot goes to state 25 at the
  // surface, above it the robot is flung out once and later caught in state 19. Radii are compared
  // squared, which saves a root.
  if (m_ragdollGravity <= c_homeWorldGravityMarker) {
    if (squared < c_surfaceRadius * c_surfaceRadius) {
      host.SetState(25);
      // Placed after the state change, because DoStop itself moves the robot to m_recoveryPosition
      // and would override an earlier placement.
      host.SetPlacement(Normalised(p) * c_surfaceRadius, host.GetOrientation());
    }
    return;
  }
  if (!m_launched) {
    if (inward < 0.0f && squared < c_surfaceRadius * c_surfaceRadius) {
      const mlVector3D d = Normalised(p);
      // No boss holds the robot yet, so the side is always the one across the planet's Y axis.
      mlVector3D w = mlVectorCross(d, mlVectorCross(d, mlVector3D(0.0f, 1.0f, 0.0f)));
      // So far w lies along the surface; a fifth of d tilts it outward. For d = +X, w is -Y and
      // the result about (0.196, -0.981, 0). Over a pole w is zero, which leaves a fling straight
      // out.
      w = Normalised(w + d * 0.2f);
      const mlVector3D u = w * c_flingSpeed;
      data.SetVelocity(u);
      if (gmRagDoll* ragdoll = Ragdoll())
        for (int joint = 0; joint < ragdoll->GetJointCount(); ++joint) ragdoll->SetJointVelocity(joint, u);
      m_launched = true;
    }
    return;
  }
  // The inward test keeps this from firing on the way out, when the flung robot is still inside
  // the return radius.
  if (inward < 0.0f && squared < c_returnRadius * c_returnRadius) {
    host.SetState(19);
    host.SetPlacement(Normalised(p) * c_returnRadius, host.GetOrientation());
  }
}

// Fixes the standing place, heading and get-up animation from how the body lies, then fades the
// ragdoll out. Runs once per fall: m_recovering turns away repeated calls until the next DoStart.
void gmMorphonStateRagdoll::TriggerRecover(gmMorphonData& data) {
  if (m_recovering) return;
  gmMorphonStateHost& host = HostOf(data);
  host.LensFilterLevel(0.0f, 0.5f);
  host.RequestTimeScale(1, 1.0f);
  data.BuildGroundHeightData(0.0f, host.GetPosition(), false);
  m_recoveryPosition = host.GetPosition();
  const float h = host.HeightAboveGround();
  // Only ground less than 100 below is used; from higher up the robot recovers at its own height.
  if (h < 100.0f) m_recoveryPosition = m_recoveryPosition - data.upVector * h;
  m_getUpChoice = 0;
  // Bone 5 is read below, so at least six bones are needed. Otherwise the front get-up is kept and
  // the heading stays as it was.
  if (gmRagDoll* ragdoll = Ragdoll(); ragdoll != nullptr && ragdoll->GetBoneCount() > 5) {
    const mlQuaternion body = ragdoll->BoneTransform(5).GetRotation();
    const mlVector3D r = body.TransformVector(data.upVector);
    // The sign of z decides between front and back; exactly 0 counts as back.
    m_getUpChoice = r.z <= 0.0f ? 1 : 0;
    const mlVector3D x = data.inverseFrameRotation.TransformVector(body.TransformVectorX());
    // Heading of the bone's X axis within the local frame. Lying on the back adds half a turn, and
    // the sum is not wrapped, so it can reach two pi.
    float yaw = std::atan2(x.y, x.x);
    if (m_getUpChoice == 1) yaw += 3.14159265f;
    const mlQuaternion q(mlVector3D(0.0f, 0.0f, 1.0f), yaw);
    if (m_getUpChoice == 0) m_recoveryPosition = m_recoveryPosition + q.TransformVectorX() * c_frontGetUpAhead;
    // Feet, movement, base and aim get the same yaw, so no old twist between them is carried into
    // the get-up.
    data.feetAngle = data.moveAngle = data.baseAngle = yaw;
    data.aimAngles.z = yaw;
    data.aimAngles.y = 0.0f;
    host.SetPlacement(host.GetPosition(), data.frameRotation * q);
  }
  // The mean of four joints less the shape's centre offset: placing the robot here puts the
  // collision shape's centre on the fallen body. DoStop starts its sweep from it.
  m_bodyCentre = (GetJointPosition(12) + GetJointPosition(9) + GetJointPosition(0) + GetJointPosition(3)) * 0.25f -
                 host.CollisionCentreOffset();
  if (gmAnimationControllerRagdoll* controller = Controller()) {
    // The paused ragdoll holds the fallen pose while its weight falls over 0.25 seconds, the same
    // time the get-up animation takes to fade in.
    controller->SetPaused(true);
    controller->TweenWeight(0.0f, 0.25f, 2);
  }
  host.SuspendAnimation(false);
  const char* getUp = c_getUpNames[m_getUpChoice];
  host.SetAnimationPlayback(getUp, 1.0f, false);
  host.SetAnimationPercent(getUp, 0.0f);
  host.FadeInAnimation(getUp, 0.25f);
  host.LimbControllers(true, 0.25f);
  m_recovering = true;
}

void gmMorphonStateRagdoll::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = HostOf(data);
  // A state change from outside the recovery, such as those in DoPostUpdate, arrives here without
  // one; the two placements below need the positions it computes.
  if (!m_recovering) TriggerRecover(data);
  host.StartDefaultMotionShaders();
  // Both are faded out, since DoStart may have faded in the back animation while recovery chose
  // the front one.
  host.FadeOutAnimation(c_getUpNames[0]);
  host.FadeOutAnimation(c_getUpNames[1]);
  if (gmAnimationControllerRagdoll* controller = Controller()) controller->SetPlaying(false);
  // The collision shape sweeps from the fallen body to the standing place, so it cannot end inside a wall.
  const mlQuaternion orientation = host.GetOrientation();
  host.SetPlacement(m_bodyCentre, orientation);
  host.EnableCollision(true, false);
  host.SetPlacement(m_recoveryPosition, orientation);
  host.ShowVehicleBody(true);
  host.LimbControllers(true, 0.0f);
  host.SuspendAnimation(false);
  host.LensFilterLevel(0.0f, 0.5f);
  host.RequestTimeScale(1, 1.0f);
}

// Turns the part of the impulse that runs against the contact normal into damage, capped at a
// twentieth of maximum health. With a maximum of 200 the cap is 10: an impulse of (0, 0, -6) on a
// normal of (0, 0, 1) deals 6, one of -30 deals 10. Amounts up to 4 are dropped, as is everything
// on a planetary level.
void gmMorphonStateRagdoll::HandleCollisionDamage(gmMorphonData& data) {
  gmRagDoll* ragdoll = Ragdoll();
  if (ragdoll == nullptr || ragdoll->IsAnyJointFixed()) return;
  gmMorphonStateHost& host = HostOf(data);
  const mlVector3D i = ragdoll->collisionImpulse;
  const mlVector3D n = ragdoll->collisionNormal;
  const float cap = host.MaxHealth() / 20.0f;
  const float a = -(i * n);
  const float damage = a < 0.0f ? 0.0f : std::min(a, cap);
  if (damage <= c_impactThreshold || data.planetaryGravity) return;
  gmDamageDetails details;
  details.attacker = data.creature;
  details.hitType = c_fallDamage;
  details.weaponType = c_fallWeaponType;
  details.position = host.GetPosition();
  details.secondVector = n;
  details.amount = damage;
  details.direction = Normalised(i);
  // The push uses the whole impulse, not the capped damage.
  details.pushStrength = i.Magnitude();
  host.TakeDamage(details);
}

bool gmMorphonStateRagdoll::RagdollStationary() const {
  const gmRagDoll* ragdoll = Ragdoll();
  return ragdoll == nullptr || ragdoll->atRest != 0;
}

// Sliding means that at least half the joints touch something while the body as a whole hardly
// moves. The half is rounded down, so 7 contacts suffice for 15 joints.
bool gmMorphonStateRagdoll::RagdollSliding() const {
  const gmRagDoll* ragdoll = Ragdoll();
  if (ragdoll == nullptr) return true;
  const int count = ragdoll->GetJointCount();
  if (count == 0 || ragdoll->jointContacts < count / 2) return false;
  mlVector3D sum = mlVector3DZero;
  for (int joint = 0; joint < count; ++joint) sum = sum + ragdoll->GetJointVelocity(joint);
  // Velocities are averaged as vectors, so limbs moving at 5 and -5 along one axis cancel out. The
  // count is known to be above zero here.
  return (sum * (1.0f / static_cast<float>(count))).Magnitude() < 1.0f;
}

mlVector3D gmMorphonStateRagdoll::GetJointPosition(int joint) const {
  const gmAnimationControllerRagdoll* controller = Controller();
  return controller != nullptr ? controller->GetJointPosition(joint) : mlVector3DZero;
}

// Moves only the ragdoll and ignores the orientation; without a ragdoll nothing happens.
void gmMorphonStateRagdoll::Teleport(gmMorphonData&, const mlVector3D& position, const mlQuaternion&) {
  if (gmRagDoll* ragdoll = Ragdoll()) ragdoll->Teleport(position, 0);
}

// The point matters only for hit location 2, which takes just the strength of the force; 3 takes
// its direction and strength.
void gmMorphonStateRagdoll::ApplyRagdollForce(gmMorphonData&, const mlVector3D& force, int hitLocation,
                                              const mlVector3D& point) {
  gmRagDoll* ragdoll = Ragdoll();
  if (ragdoll == nullptr) return;
  if (hitLocation == 2) {
    ragdoll->ApplyExplosion(point, force.Magnitude());
  } else if (hitLocation == 3) {
    ragdoll->ApplyExplosionImpact(Normalised(force), force.Magnitude());
  } else {
    // Each of the four joints receives the full force, so a force of 10 adds up to 40 over the
    // body.
    for (int joint : c_pushJoints) ragdoll->ApplyPointImpact(joint, force * 1.0f);
  }
}
