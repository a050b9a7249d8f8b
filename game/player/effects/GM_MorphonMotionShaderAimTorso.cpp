/*
 * Turns the aim input into an arm and torso pose and a crosshair. The constructor registers the
 * aim states, looks up the nodes and samples the gun arm's aim and ready poses. DoUpdate then
 * advances the hold timer and the blends and picks the aim state; DoPostPostUpdate uses those
 * blends to turn the nodes on from the rotations they already hold. The crosshair found there
 * steers the hand and sets m_canAim, which gates the next DoUpdate. A fireRequest lasts until the
 * end of DoPostPostUpdate, so DoUpdate has to see it first.
 */
#include "game/player/effects/GM_MorphonMotionShaderAimTorso.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationControllerProcedural.h"
#include "animation/instruments/HI_Actor.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorTurretManned.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gmMorphonMotionShaderAimTorsoImpl {
constexpr float kDegrees = 0.017453292f;
// Twist weights of the off upper arm, chest and stomach, in that order.
constexpr int kTwistNodes[3] = {gmMorphonMotionShaderAimTorso::Node_OffUpperArm, gmMorphonMotionShaderAimTorso::Node_Chest,
                                gmMorphonMotionShaderAimTorso::Node_Stomach};
// Paired by index with kTwistNodes. A twist of 50 degrees turns the chest by 40 and the stomach by
// 10, while the off arm turns back by 10.
constexpr float kTwistWeights[3] = {-0.2f, 0.8f, 0.2f};

// Clamps to exactly 1, which the tests for a full blend (== 1.0f, >= 1.0f) rely on. At rate 2 the
// way from 0 to 1 takes half a second.
float Rise(float value, float dt, float rate) {
  return std::min(1.0f, value + dt * rate);
}
float Fall(float value, float dt, float rate) {
  return std::max(0.0f, value - dt * rate);
}
// The conjugate, which equals the inverse for unit quaternions only.
mlQuaternion Inverse(const mlQuaternion& q) {
  return mlQuaternion(q.w, -q.x, -q.y, -q.z);
}
}  // namespace gmMorphonMotionShaderAimTorsoImpl

// Character 2 swaps the arms and the gun hand; the ankles and foot controls keep their sides. A
// value outside the enum also gives "RFootCntrl".
const char* gmMorphonMotionShaderAimTorso::NodeName(int node, unsigned short character) {
  const bool left = character == 2;
  switch (node) {
    case Node_Stomach:
      return "Stomach";
    case Node_Chest:
      return "Chest";
    case Node_OffUpperArm:
      return left ? "RUpperArm" : "LUpperArm";
    case Node_GunUpperArm:
      return left ? "LUpperArm" : "RUpperArm";
    case Node_GunHand:
      return left ? "LHand" : "RHand";
    case Node_LAnkle:
      return "LAnkle";
    case Node_LFootCntrl:
      return "LFootCntrl";
    case Node_RAnkle:
      return "RAnkle";
    default:
      return "RFootCntrl";
  }
}

// Without data nothing is registered; without a model the aim states exist but the node and
// controller arrays stay null, so Bound is false and the posing code is skipped.
gmMorphonMotionShaderAimTorso::gmMorphonMotionShaderAimTorso(gmMorphonData* data) : gmMorphonState("AimTorso", data) {
  if (data == nullptr) return;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(*data);
  for (int i = 0; i < Aim_Count; ++i) {
    const bool shot = i == Aim_Shoot || i == Aim_HeavyShoot;
    host.AddAnimation(c_aimStates[i], shot, true, 0.0f, 1, 1.0f, shot ? 1 : -1);
  }
  for (const char* name : {c_aimStates[Aim_GlideShoot], c_aimStates[Aim_Shoot], c_aimStates[Aim_HeavyShoot]})
    host.SetAnimationPlayback(name, 1.0f, false);
  // The shots fade themselves out 0.1 s before their end, their animations under every other.
  for (const char* name : {c_aimStates[Aim_Shoot], c_aimStates[Aim_HeavyShoot]})
    host.SetAnimationDetails(name, c_shotTweenOut, 0.0f, false);
  anAnimationActor* model = data->model;
  if (model == nullptr) return;
  m_model = model;
  for (int i = 0; i < Node_Count; ++i) {
    const char* name = NodeName(i, data->characterIndex);
    m_nodes[i] = model->GetNodeData(qorString(name));
    // A missing node is fatal, whereas a missing controller below is tolerated and leaves a null
    // entry.
    if (m_nodes[i] == nullptr) {
      const std::string message = std::string("gmMorphonMotionShaderAimTorso: the robot's model has no node \"") +
                                  name + "\"";
      qorPlatformOutputDebugString((message + "\n").c_str());
      qorFatalError(message.c_str());
      qorFatalErrorMinimal();
    }
    anAnimationProcedural& source = m_sources[i];
    source.SetName(qorString(name));
    source.translationMode = anAnimationProcedural::kModeNone;
    source.rotationMode = anAnimationProcedural::kModeAddLocal;
    auto* controller = dynamic_cast<anAnimationControllerProcedural*>(model->RegisterAnimation(&source));
    if (controller == nullptr) continue;
    // The controllers keep this identity rotation: the pose itself is written straight into the
    // nodes' transforms by PoseNodes and DoPostPostUpdate.
    controller->SetRotation(mlQuaternionIdentity);
    controller->SetTranslation(mlVector3DZero);
    controller->SetPriority(0.99f);
    controller->SetPlaying(true);
    m_controllers[i] = controller;
  }
  if (anAnimationControllerProcedural* hand = m_controllers[Node_GunHand]) {
    hand->SetWeight(1.0f);
    hand->SetPriority(1.99f);
  }
  // Comes last because it fades in the states added above and reads the gun arm through m_nodes.
  CapturePoses(*data);
}

gmMorphonMotionShaderAimTorso::~gmMorphonMotionShaderAimTorso() = default;

bool gmMorphonMotionShaderAimTorso::Bound(const gmMorphonData& data) const {
  return m_model != nullptr && data.model == m_model;
}

// Samples the gun upper arm's actor-space rotation in two poses. Each state is faded in over a
// practically zero time and the animation stepped by 0.033 s, so that the model holds the pose
// when it is read.
void gmMorphonMotionShaderAimTorso::CapturePoses(gmMorphonData& data) {
  anAnimationActor* model = data.model;
  anAnimationActorNodeData* arm = m_nodes[Node_GunUpperArm];
  if (model == nullptr || arm == nullptr) return;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  anAnimationActorNodeData* fire = data.actor != nullptr ? data.actor->GetFireNode() : nullptr;
  for (const int pose : {static_cast<int>(Aim_AimArm), static_cast<int>(Aim_ReadyArm)}) {
    host.FadeInAnimation(c_aimStates[pose], 1e-7f);
    if (data.instrumentActor != nullptr) data.instrumentActor->UpdateAnimation(0.033f);
    host.FadeOutAnimation(c_aimStates[pose]);
    const mlQuaternion rotation = model->GetActorSpaceOrientation(arm);
    if (pose == Aim_AimArm) {
      m_aimPoseArm = rotation;
      if (fire != nullptr) {
        mlTransform armToActor;
        model->BuildLocalToActorTransform(armToActor, arm);
        // The muzzle is stored in the arm's own frame, so CalculateCrosshair can place it from
        // wherever the arm is later. Without a fire node the offset stays zero and the arm's
        // origin serves as the gun's position.
        m_muzzleOffset = armToActor.TransformPointInverse(model->GetActorSpacePosition(fire));
      }
    } else {
      m_readyPoseArm = rotation;
    }
  }
}

void gmMorphonMotionShaderAimTorso::DoStart(gmMorphonData& data) {
  if (Bound(data))
    for (anAnimationControllerProcedural* controller : m_controllers)
      if (controller != nullptr) controller->SetPlaying(true);
  // Aiming counts as possible until DoPostPostUpdate has measured the aim distance.
  m_canAim = true;
}

void gmMorphonMotionShaderAimTorso::DoStop(gmMorphonData& data) {
  if (Bound(data))
    for (anAnimationControllerProcedural* controller : m_controllers)
      if (controller != nullptr) controller->SetPlaying(false);
  m_canAim = true;
}

// Skips the rise of the fire blend, so the robot is ready at once. The hold timer is not started:
// if it is at zero and no fireRequest follows, the next DoUpdate lets the blend fall and clears
// readyToFire.
void gmMorphonMotionShaderAimTorso::PrepareToFire(gmMorphonData& data) {
  if (!m_canAim) return;
  m_fireBlend = 1.0f;
  data.readyToFire = true;
}

// Works in a fixed order: hold timer, blends, readyToFire, shot feedback, then the aim state. The
// state is chosen from the timer as already updated for this frame.
void gmMorphonMotionShaderAimTorso::DoUpdate(gmMorphonData& data, float dt) {
  using namespace gmMorphonMotionShaderAimTorsoImpl;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  const int state = host.GetCurrentState();
  const bool melee = state == c_stateMelee;
  const bool special = IsSpecial(state);
  if (!melee && data.fireRequest && m_canAim) {
    m_holdTimer = c_holdAfterShot;
    m_fireBlend = 1.0f;
  }
  if (melee) m_holdTimer = m_readyBlend = m_fireBlend = 0.0f;
  // Runs after the shot has set the timer, so a request without the ready stance gets no hold: the
  // fire blend set to 1 above starts falling in this same frame.
  if (!data.readyStance || !m_canAim) m_holdTimer = 0.0f;
  m_holdTimer = std::max(0.0f, m_holdTimer - dt);
  // Mode 0 turns the torso to the aim while the body stays with the feet, mode 1 turns the body as
  // well, and mode 2 lets both go. Any other mode freezes the two blends.
  switch (data.aimMode) {
    case 0:
      m_aimBlend = Rise(m_aimBlend, dt, 2.0f);
      m_bodyFollowBlend = Fall(m_bodyFollowBlend, dt, 2.0f);
      break;
    case 1:
      m_aimBlend = Rise(m_aimBlend, dt, 2.0f);
      m_bodyFollowBlend = Rise(m_bodyFollowBlend, dt, 2.0f);
      break;
    case 2:
      m_aimBlend = Fall(m_aimBlend, dt, 2.0f);
      m_bodyFollowBlend = Fall(m_bodyFollowBlend, dt, 2.0f);
      break;
    default:
      break;
  }
  // The arm comes up in 0.1 s (rate 10) and sinks in 0.5 s (rate 2).
  m_fireBlend = m_holdTimer > 0.0f ? Rise(m_fireBlend, dt, 10.0f) : Fall(m_fireBlend, dt, 2.0f);
  m_readyBlend = data.readyStance ? Rise(m_readyBlend, dt, 2.0f) : Fall(m_readyBlend, dt, 2.0f);
  data.readyToFire = m_fireBlend >= 1.0f;
  // Feedback arriving during a melee or a special state is dropped, not postponed, since the flag
  // is cleared below either way.
  if (data.fireFeedback && !special && !melee) {
    if (data.fireFeedbackKind == 1) {
      host.Vibrate(c_vibrationLight);
    } else if (data.fireFeedbackKind == 2) {
      // Rewound before the fade so that a second heavy shot starts from the beginning.
      host.SetAnimationPercent(c_aimStates[Aim_HeavyShoot], 0.0f);
      host.FadeInAnimation(c_aimStates[Aim_HeavyShoot], 0.01f);
      host.Vibrate(c_vibrationHeavy);
      host.ShakeCamera(mlVector3D(0.0f, 0.0f, 1.0f));
    }
  }
  data.fireFeedback = false;
  auto othersStop = [&host](int keep) {
    for (int i = 0; i < Aim_Count; ++i)
      if (i != keep && host.AnimationInControl(c_aimStates[i])) host.FadeOutAnimation(c_aimStates[i]);
  };
  auto fadeOutAll = [&host](float time) {
    for (const char* name : c_aimStates)
      if (host.AnimationInControl(name)) host.FadeOutAnimationOver(name, time);
  };
  const char* glide = c_aimStates[Aim_GlideShoot];
  // The cases are tried in order: a special state shows the glide shot or nothing, a running hold
  // shows AimArm, the ready stance shows ReadyArm, and otherwise the states fade out.
  if (special) {
    if (m_holdTimer > 0.0f && m_canAim) {
      // Read before any fade, so the glide shot is set up only on entry and not restarted each
      // frame while it is held.
      const bool inControl = host.AnimationInControl(glide);
      if (!inControl) {
        host.SetAnimationPercent(glide, 1.0f);
        host.SetAnimationPlayback(glide, 1.0f, false);
      }
      othersStop(Aim_GlideShoot);
      if (!inControl) host.FadeInAnimation(glide, 0.01f);
    } else {
      if (host.AnimationInControl(glide)) host.SetAnimationPlayback(glide, 1.0f, true);
      fadeOutAll(0.5f);
    }
  } else if (!melee && m_holdTimer > 0.0f && m_canAim) {
    othersStop(Aim_AimArm);
    if (!host.AnimationInControl(c_aimStates[Aim_AimArm])) host.FadeInAnimation(c_aimStates[Aim_AimArm], 0.01f);
  } else if (!melee && data.readyStance) {
    othersStop(Aim_ReadyArm);
    if (!host.AnimationInControl(c_aimStates[Aim_ReadyArm])) host.FadeInAnimation(c_aimStates[Aim_ReadyArm], 0.5f);
  } else {
    // A melee clears the arm states in 0.03 s, the other cases in half a second.
    fadeOutAll(melee ? 0.03f : 0.5f);
  }
}

void gmMorphonMotionShaderAimTorso::DoPostPostUpdate(gmMorphonData& data, float) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  const float aimYaw = data.aimAngles.z;
  // The torso starts from the body's yaw, not from the feet's. With feet at 0, aim at 60 degrees
  // and both blends at 0.5, the body yaw is 30 and the torso yaw 45, which leaves a twist of 15.
  data.bodyYaw = mlAngleInterpolate(m_bodyFollowBlend, data.feetAngle, aimYaw);
  data.torsoYaw = mlAngleInterpolate(m_aimBlend, data.bodyYaw, aimYaw);
  data.torsoPitch = mlAngleInterpolate(m_aimBlend, 0.0f, data.aimAngles.y);
  const float twist = mlAngleNormalise(data.torsoYaw - data.bodyYaw);
  // With the stance fully faded and aiming off no node is touched; the crosshair is still found,
  // but m_canAim and gunAimAngles keep their last values.
  if (m_readyBlend <= 0.0f && !data.aimEnabled) {
    CalculateCrosshair(data);
    data.fireRequest = false;
    return;
  }
  const bool special = IsSpecial(host.GetCurrentState());
  // The arm is posed before the crosshair is found, because the gun's own line starts from the
  // arm's transform.
  if (!special) PoseNodes(data, twist);
  CalculateCrosshair(data);
  // Takes effect in the next DoUpdate. Without a companion weapon the distance is 0, so this turns
  // false.
  m_canAim = data.aimDistance > c_canAimDistance;
  mlVector3D hand = host.GetPosition();
  if (Bound(data) && m_nodes[Node_GunHand] != nullptr)
    hand = data.model->GetWorldSpacePosition(m_nodes[Node_GunHand]);
  const mlVector3D direction = HandAimDirection(hand, data.aimPoint, AimDirection(data));
  data.gunAimAngles = mlEulerAnglesFromDirection(direction);
  // Yaw correction of the gun hand: +30 degrees for character 1, -20 for character 0, none for
  // others. It turns the hand alone; gunAimAngles stays uncorrected.
  const float offset = data.characterIndex == 1 ? 30.0f : data.characterIndex == 0 ? -20.0f : 0.0f;
  const mlQuaternion handRotation = mlQuaternionFromEulerAngles(
      mlEulerAngles(0.0f, data.gunAimAngles.y, data.gunAimAngles.z + offset * gmMorphonMotionShaderAimTorsoImpl::kDegrees));
  anAnimationActorNodeData* handNode = m_nodes[Node_GunHand];
  if (!special && Bound(data) && handNode != nullptr) {
    // A node's rotation is relative to its parent, so the wanted world rotation is multiplied by
    // the parent's inverse.
    const mlQuaternion local =
        gmMorphonMotionShaderAimTorsoImpl::Inverse(data.model->GetParentWorldSpaceOrientation(handNode)) * handRotation;
    handNode->transform.SetRotation(
        m_fireBlend == 1.0f ? local : mlQuaternionInterpolate(m_fireBlend, handNode->transform.GetRotation(), local, 0));
  }
  data.fireRequest = false;
}

void gmMorphonMotionShaderAimTorso::PoseNodes(gmMorphonData& data, float twist) {
  using namespace gmMorphonMotionShaderAimTorsoImpl;
  anAnimationActor* model = data.model;
  if (!Bound(data) || m_nodes[Node_GunUpperArm] == nullptr) return;
  const mlQuaternion armTarget = mlQuaternionInterpolate(m_fireBlend, m_readyPoseArm, m_aimPoseArm, 0);
  // The weight of the whole pose over the animation: the ready stance alone gives 0.5, stance and
  // shot together give 1.
  const float w = 0.5f * (m_readyBlend + m_fireBlend);
  anAnimationActorNodeData* arm = m_nodes[Node_GunUpperArm];
  const mlQuaternion parent = arm->parent != nullptr ? model->GetActorSpaceOrientation(arm->parent) : mlQuaternionIdentity;
  const mlQuaternion local = Inverse(parent) * armTarget;
  arm->transform.SetRotation(w == 1.0f ? local : mlQuaternionInterpolate(w, arm->transform.GetRotation(), local, 0));
  for (int k = 0; k < 3; ++k) {
    anAnimationActorNodeData* node = m_nodes[kTwistNodes[k]];
    const float weight = kTwistWeights[k];
    const mlQuaternion turn = mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, data.torsoPitch * weight, twist * weight));
    // The turn's axis in the parent's frame.
    const mlQuaternion parentRotation =
        node->parent != nullptr ? model->GetActorSpaceOrientation(node->parent) : mlQuaternionIdentity;
    // Re-expresses the actor-space turn T in the parent's frame P. Applied before the node's
    // rotation R it gives P * (P^-1 * T * P) * R = T * P * R, so the node turns about the actor's
    // axes however its parent is tilted.
    const mlQuaternion inParent = Inverse(parentRotation) * turn * parentRotation;
    const mlQuaternion applied = w == 1.0f ? inParent : mlQuaternionInterpolateFromIdentity(w, inParent);
    node->transform.SetRotation(applied * node->transform.GetRotation());
  }
}

mlVector3D gmMorphonMotionShaderAimTorso::AimDirection(const gmMorphonData& data) {
  return (data.frameRotation * mlQuaternionFromEulerAngles(data.aimAngles)).TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
}

mlVector3D gmMorphonMotionShaderAimTorso::HandAimDirection(const mlVector3D& hand, const mlVector3D& aimPoint,
                                                           const mlVector3D& aimDirection) {
  mlVector3D v = aimPoint - hand;
  const float length = v.Magnitude();
  // With the aim point 4 away the point moves 6 further along the aim direction. This keeps the
  // hand from swinging wildly, or pointing backwards, at a very near target.
  if (length < c_nearestAim) v = aimPoint + aimDirection * (c_nearestAim - length) - hand;
  const float m = v.Magnitude();
  return m > 0.0f ? v * (1.0f / m) : mlVector3D(1.0f, 0.0f, 0.0f);
}

void gmMorphonMotionShaderAimTorso::CalculateCrosshair(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // Manning a turret: the crosshair is the turret guns', from between their muzzles.
  if (data.turret != nullptr && host.GetCurrentState() == gmMorphonStateHost::c_stateTurret) {
    if (gmActorTurretManned* turret = host.TurretActor(data)) {
      // Called before the muzzle positions are read. If no turret actor is found, the ordinary
      // crosshair below is used.
      turret->AimWeapons();
      const mlVector3D between = (turret->GetMuzzlePosition(0) + turret->GetMuzzlePosition(1)) * 0.5f;
      CalculateCollisionPoint(data, between, AimDirection(data), data.crosshairPoint, data.aimPoint, data.aimDistance);
      return;
    }
  }
  const mlVector3D start = host.CameraPivot();
  mlVector3D gun = start;
  const bool hasGun = Bound(data) && m_nodes[Node_GunUpperArm] != nullptr;
  if (hasGun) {
    mlTransform armToWorld;
    data.model->BuildLocalToWorldTransform(armToWorld, m_nodes[Node_GunUpperArm]);
    gun = armToWorld.TransformPoint(m_muzzleOffset);
  }
  CalculateCollisionPoint(data, start, AimDirection(data), data.crosshairPoint, data.aimPoint, data.aimDistance);
  if (!hasGun) return;
  mlVector3D toward = data.crosshairPoint - gun;
  const float m = toward.Magnitude();
  toward = m > 0.0f ? toward * (1.0f / m) : mlVector3DZero;
  mlVector3D scratchPoint;
  mlVector3D scratchAim;
  float scratchDistance = 0.0f;
  // The points and distance are discarded, but the call also resets and sets the target and
  // targetFlags. So the crosshair comes from the camera's line and the target from the gun's: a
  // wall in front of the gun alone clears the target.
  CalculateCollisionPoint(data, gun, toward, scratchPoint, scratchAim, scratchDistance);
}

bool gmMorphonMotionShaderAimTorso::CalculateCollisionPoint(gmMorphonData& data, const mlVector3D& start,
                                                            const mlVector3D& direction, mlVector3D& point,
                                                            mlVector3D& aimPoint, float& distance) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  const float range0 = host.WeaponRange(0);
  const float range1 = host.WeaponRange(1);
  const float range = std::max(range0, range1);
  // Cleared first, so that the early returns leave no stale target.
  host.SetTarget(false);
  data.targetFlags[0] = data.targetFlags[1] = false;
  // No companion weapon: no range to look along (and never backwards).
  if (range < 0.0f) {
    point = aimPoint = start;
    distance = 0.0f;
    return false;
  }
  const mlVector3D end = start + direction * range;
  mlVector3D creaturePoint = end;
  mlVector3D targetPosition = mlVector3DZero;
  bool hasTargetPosition = false;
  const bool creature = host.LineHitsCreature(start, end, creaturePoint, targetPosition, hasTargetPosition);
  // The level only up to the creature the line met: a wall behind it does not hide it.
  mlVector3D levelPoint = creaturePoint;
  if (host.LineHitsLevel(start, creaturePoint, levelPoint)) {
    point = aimPoint = levelPoint;
    distance = (levelPoint - start).Magnitude();
    return true;
  }
  point = aimPoint = creaturePoint;
  distance = (creaturePoint - start).Magnitude();
  if (!creature) return false;
  data.targetFlags[1] = true;
  // Flag 1 means a creature is met, flag 0 that it is also within the shorter range. With ranges
  // 50 and 30 a creature at 40 sets flag 1 only; if one range is negative, flag 0 is set too.
  data.targetFlags[0] = range0 < 0.0f || range1 < 0.0f || distance < std::min(range0, range1);
  // Draws the aim a fifth of the way to the creature's target position, e.g. from x = 10 to 11 for
  // a target at 15. The crosshair point stays where the line met the creature.
  if (hasTargetPosition) aimPoint = point + (targetPosition - point) * 0.2f;
  host.SetTarget(true);
  return false;
}
