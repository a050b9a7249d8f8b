// The spider tank's turret and guns: the turret's turn towards the enemy, the light lasers' bursts and the
// tests before a heavy-gun shot.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"
#include "game/enemies/spidertank/GM_ActorSpiderTankStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"

#include <algorithm>
#include <cmath>

namespace gmActorSpiderTankTurretImpl {

// Radians in one degree; the turret's turn rate is given in degrees per second.
constexpr float c_degrees = 0.01745329f;
constexpr float c_unlimited = 3.4e37f;

// Brings each angle within one turn. std::fmod keeps the sign, so results lie between minus and
// plus two pi, not from zero up.
mlEulerAngles Reduced(mlEulerAngles e) {
  e.x = std::fmod(e.x, mlTwoPi);
  e.y = std::fmod(e.y, mlTwoPi);
  e.z = std::fmod(e.z, mlTwoPi);
  return e;
}

// The plain difference of two yaws wrapped into [0, pi]: equal yaws either side of the half-turn seam differ
// by nothing, not by a whole turn.
float YawDifference(float a, float b) {
  // Yaws of 3.1 and -3.1 differ by 6.2 at first, which is over pi and becomes about 0.083.
  float d = std::fmod(std::fabs(a - b), mlTwoPi);
  if (d > mlPi) d = mlTwoPi - d;
  return d;
}

}  // namespace gmActorSpiderTankTurretImpl

// Uses the turret node itself as working space: the wanted rotation is written to it, read back as
// Euler angles, limited against last frame's angles and written again. The gun is then raised
// clear of the legs and the final rotation stored.
void gmActorSpiderTank::UpdateTurretDirection(float dt) {
  using namespace gmActorSpiderTankTurretImpl;
  anAnimationActor* actor = GetAnimationActor();
  if (actor == nullptr || m_turretNode == nullptr) return;
  const anAnimationController* shoot = GetController(Anim_Shoot);
  const bool shotWindow = shoot != nullptr && shoot->IsPlaying() && shoot->GetTime() > c_shotWindowStart &&
                          shoot->GetTime() < c_shotWindowEnd;
  // Read before the node is overwritten below, because the turn limits are measured from this
  // pose.
  const mlEulerAngles previous = Reduced(mlEulerAnglesFromQuaternion(m_turretNode->transform.GetRotation()));
  const gmCreatureAI* creature = GetAICreature();
  const gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  const gmCreatureBase* enemy = knows != nullptr ? knows->GetEnemyInterest() : nullptr;
  if (IsAlert() && enemy != nullptr) {
    mlVector3D target = enemy->GetPosition();
    // Against a stealthed opponent the turret aims at the position held by the knowledge model,
    // not at the creature's live target point.
    if (knows->OpponentIsStealthed())
      target = knows->GetOpponentPosition() + knows->OpponentTargetOffset();
    else
      enemy->GetTargetPosition(0, target);
    target.z -= c_aimDrop;
    const mlVector3D from = actor->GetWorldSpacePosition(m_turretNode);
    gmScriptRoutines::RotateNodeToWorldOrientation(actor, m_turretNode, mlLookAtConstrainedToYThenZ(target - from));
  } else {
    // With no enemy to aim at, or while calm, the bind pose becomes the wanted rotation. It passes
    // through the same limits, so the turret swings back instead of snapping.
    m_turretNode->transform.SetRotation(gmSpiderTankIKChain::BindRotation(m_turretNode));
  }
  mlEulerAngles e = mlEulerAnglesFromQuaternion(m_turretNode->transform.GetRotation());
  // Kept from before the limit, so that the yaw error stored at the end tells how far the turret
  // still has to turn.
  const float desiredYaw = e.z;
  float yawStep = dt * s_turretMaxTurnRate * c_degrees;
  const float rollStep = 0.25f * yawStep;
  if (shotWindow && knows != nullptr) {
    const float distance = knows->m_distanceToEnemy;
    // Inside the shot window the turret tracks more slowly the farther the enemy is: at 24 units
    // the factor is 0.05 + 0.5 = 0.55, and within about 12.6 units it is clamped to 1. A distance
    // of zero takes 1 directly, which avoids the division.
    const float scale = distance > 0.0f ? 0.05f + 12.0f / distance : 1.0f;
    yawStep *= std::clamp(scale, 0.0f, 1.0f);
  }
  e = Reduced(e);
  // Roll may change by a quarter of the yaw step, while pitch is free here and bounded only by the
  // clamp that follows.
  gmScriptRoutines::LimitRotation(previous, e, rollStep, c_unlimited, yawStep);
  e.y = std::clamp(e.y, c_pitchMin, c_pitchMax);
  // Stored already at this point so that the muzzle position read below reflects this frame's
  // turn.
  m_turretNode->transform.SetRotation(mlQuaternionFromEulerAngles(e));
  // Keep the heavy gun's line of fire off the legs: a leg near it lifts the gun.
  if (const anAnimationActorNodeData* gun = actor->GetNodeData(s_setupData->m_leftGunNode)) {
    const mlVector3D centre = GetPosition();
    const mlVector3D muzzle = actor->GetWorldSpacePosition(gun) +
                              actor->GetWorldSpaceOrientation(gun).TransformVector(c_heavyMuzzleOffset);
    mlVector3D fire = muzzle - centre;
    // A zero vector gives a dot product of 0 and so an angle of 90 degrees, well outside the
    // clearance angle, which means no lift.
    if (!fire.NormaliseSafe()) fire = mlVector3DZero;
    for (int leg = 0; leg < c_legCount; ++leg) {
      const anAnimationActorNodeData* foot = m_legs[leg].GetNode(gmSpiderTankIKChain::Joint_Foot);
      mlVector3D d = actor->GetWorldSpacePosition(foot) +
                     actor->GetWorldSpaceOrientation(foot).TransformVector(c_legClearancePoint) - centre;
      if (!d.NormaliseSafe()) d = mlVector3DZero;
      const float a = mlArcCosFast(std::clamp(fire * d, -1.0f, 1.0f));
      // The lift grows from nothing at the clearance angle of 0.384 to 0.218 when the leg is
      // straight in line; at half the angle, 0.192, it is 0.109. Lifts from several legs add up,
      // and the last clamp bounds the sum.
      if (a < c_legClearanceAngle) e.y -= (1.0f - a / c_legClearanceAngle) * c_legClearancePitch;
    }
  }
  e = Reduced(e);
  // These limits are too large to hold anything back; twice c_unlimited is 6.8e37, which still
  // fits in a float.
  gmScriptRoutines::LimitRotation(previous, e, c_unlimited, 2.0f * c_unlimited, c_unlimited);
  e.x = 0.0f;
  e.y = std::clamp(e.y, c_pitchMin, c_pitchMax);
  m_turretYawError = YawDifference(desiredYaw, e.z);
  m_turretNode->transform.SetRotation(mlQuaternionFromEulerAngles(e));
}

// Aims and fires in a fixed order: the interest is set first, then the target is calculated, then
// the laser is aimed and fired. Without an enemy the laser keeps the interest it had and still
// fires.
bool gmActorSpiderTank::FireLaser(gmActorWeapon* laser) {
  const gmCreatureAI* creature = GetAICreature();
  gmCreatureBase* enemy = creature != nullptr ? creature->GetKnowledgeModel()->GetEnemyInterest() : nullptr;
  if (laser == nullptr || !laser->IsReadyToFire()) return false;
  if (enemy != nullptr) laser->GetInterest()->SetInterest(enemy);
  laser->CalculateTarget();
  laser->Aim();
  laser->Fire(mlVector3DZero);
  return true;
}

// Runs the burst clip only while every condition for firing holds. While "Shoot" plays nothing
// here advances, not even the timer.
void gmActorSpiderTank::UpdateLightBurstAttack(float dt) {
  using namespace gmActorSpiderTankTurretImpl;
  if (IsPlaying(Anim_Shoot)) return;
  anAnimationController* burst = GetController(Anim_RapidShot);
  // Paused on each call and released only after the last test below, so a failed test leaves the
  // clip standing. The timer and shot count are kept, and an interrupted burst goes on from its
  // count.
  burst->SetPaused(true);
  m_lightBurstTimer += dt;
  if (!(m_lightBurstTimer > s_rapidBurstAttackInterval)) return;
  const gmCreatureAI* creature = GetAICreature();
  if (creature == nullptr) return;
  const gmKnowledgeModel* knows = creature->GetKnowledgeModel();
  if (!(m_turretYawError < c_burstYawTolerance) || !creature->IsStateFlagSet(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION))
    return;
  if (!knows->CanSeePlayer() && knows->GetAttentionLevel() != c_awarenessKnows) return;
  const float range = m_rightLaser->GetWeaponRange();
  if (!(knows->m_distanceToEnemySq < range * range)) return;
  burst->SetPaused(false);
  m_burstTriggers[0]->Update();
  m_burstTriggers[1]->Update();
  // At most one laser fires per call. The left one gets its chance when the right has no trigger
  // or is not ready, and only a shot that was really fired is counted.
  if (m_burstTriggers[0]->IsTriggered() && FireLaser(m_rightLaser))
    ++m_lightBurstShotCount;
  else if (m_burstTriggers[1]->IsTriggered() && FireLaser(m_leftLaser))
    ++m_lightBurstShotCount;
  if (m_lightBurstShotCount == s_rapidBurstSize) {
    m_lightBurstShotCount = 0;
    m_lightBurstTimer = 0.0f;
    burst->SetPaused(true);
  }
}

// Finds the body axis (front, back, left or right) closest to the enemy and returns the level
// angle between the two. On level ground an enemy at (10, 4) in body space gives about 0.38,
// inside the big attack's tolerance of 0.436, while (10, 6) gives 0.54.
float gmActorSpiderTank::CardinalDirectionError() const {
  const gmCreatureAI* creature = GetAICreature();
  const gmCreatureBase* enemy = creature != nullptr ? creature->GetKnowledgeModel()->GetEnemyInterest() : nullptr;
  // Half a turn is above the tolerance, so having no enemy also rules out the big attack.
  if (enemy == nullptr) return mlPi;
  const mlVector3D local = ToBody(enemy->GetPosition());
  const mlQuaternion r = Rotation();
  mlVector3D axis;
  if (std::fabs(local.y) > std::fabs(local.x))
    axis = local.y < 0.0f ? r.TransformVectorY() * -1.0f : r.TransformVectorY();
  else
    axis = local.x < 0.0f ? r.TransformVectorX() * -1.0f : r.TransformVectorX();
  mlVector3D to = enemy->GetPosition() - GetPosition();
  to.z = 0.0f;
  // An enemy straight above or below has no level direction and counts as perfectly lined up.
  if (!to.NormaliseSafe()) return 0.0f;
  return std::fabs(std::acos(std::clamp(axis * to, -1.0f, 1.0f)));
}

// Relies on the yaw error left by UpdateTurretDirection, so that must have run for the answer to
// be current. The enemy must also be in sight and at least 25 units away (625 squared).
bool gmActorSpiderTank::CanStartBigAttack() {
  using namespace gmActorSpiderTankTurretImpl;
  if (IsPlaying(Anim_Shoot)) return false;
  if (m_turretYawError > c_bigAttackYawTolerance) return false;
  if (CardinalDirectionError() > c_bigAttackCardinalTolerance) return false;
  const gmCreatureAI* creature = GetAICreature();
  if (creature == nullptr) return false;
  const gmKnowledgeModel* knows = creature->GetKnowledgeModel();
  if (knows->m_distanceToEnemySq < c_bigAttackMinDistanceSquared) return false;
  if (!knows->CanSeePlayer()) return false;
  const gmCreatureBase* enemy = knows->GetEnemyInterest();
  // A player who was in ragdoll less than three seconds ago is spared the heavy shot; other kinds
  // of enemy get no such grace.
  if (knows->MindfulOfTarget() && enemy != nullptr && enemy->IsOfCreatureType(c_playerType)) {
    const gmPlayer* player = gmPlayerManager::GetFirstPlayer();
    const gmMorphonCreature* robot = player != nullptr ? player->GetCreature() : nullptr;
    if (robot != nullptr && robot->GetTimeSinceRagdoll() < c_ragdollGrace) return false;
  }
  return true;
}
