/*
 * Plans a flying creature's fight in pairs: a flight leg, then the attack or wait that follows it.
 * FindNextPosition chooses where the leg ends, GetMoveAction wraps the path in a flight action and
 * ExtendPlan queues it with its follow-up. They share the state and depend on that order:
 * FindNextPosition marks the opening as planned, GetMoveAction tests the mark and ExtendPlan
 * replaces it. Update turns the creature and switches to dodging before the base class does its
 * planning.
 */
#include "game/ai/goals/GM_AIGoal_JetLaserCombat.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_FlyToLocation.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"

gmAIGoal_JetLaserCombat::gmAIGoal_JetLaserCombat(gmCreatureAI* creature)
    : gmAIMovementGoal(creature), gmJetSniperGoalHelper(creature), lastKnownTarget(nullptr) {}

gmPositionable* gmAIGoal_JetLaserCombat::MovementTarget() {
  // The target is constructed without a knowledge model, so it is given the owner's before anyone
  // reads a position from it.
  lastKnownTarget.SetKnowledgeModel(m_owner->GetKnowledgeModel());
  return &lastKnownTarget;
}

void gmAIGoal_JetLaserCombat::Initialise(const gmAIGoalParameters* params) {
  const bool opening = params != nullptr && params->flag;
  // A creature on the ground skips the opening even with the flag set, and null parameters count
  // as no flag.
  state = !IsOnGround() && opening ? State_Opening : State_FirstAttack;
  gmAIMovementGoal::Initialise(params);
}

void gmAIGoal_JetLaserCombat::Reset() {
  // A reset leaves out both the opening and the random first leg. strafeCommand keeps its value,
  // so the sides go on alternating.
  state = State_Attacking;
  gmAIMovementGoal::Reset();
}

void gmAIGoal_JetLaserCombat::Exit() {
  m_owner->ClearPlanExceptReactions();
}

void gmAIGoal_JetLaserCombat::HandleMessage(const gmCreatureMessage& message) {
  // Dropping the plan makes room for a new leg, with its side drawn again, instead of flying the
  // old one to its end.
  if (state == State_Dodging && message.type == gmCreatureMessage::MSG_IMPACT) m_owner->ClearPlanExceptReactions();
}

bool gmAIGoal_JetLaserCombat::Finished() {
  return m_owner->GetKnowledgeModel()->TimeSinceLastHadPlayerInSight() > c_sightLost;
}

bool gmAIGoal_JetLaserCombat::CanExtendCurrentPlan() {
  // Each leg is aimed only when the one before and its attack are done, so it starts from the
  // target's latest known position.
  return m_owner->GetPlanSize() == 0;
}

gmAIAction* gmAIGoal_JetLaserCombat::GetMoveAction(utPathResult* path) {
  if (state == State_OpeningPlanned) return FlyAircraft(m_owner, path, 0, true);
  return gmAction_FlyToLocation::GetAction(m_owner, path, true);
}

void gmAIGoal_JetLaserCombat::Update(float dt) {
  const mlVector3D target = MovementTarget()->GetPosition();
  // The limit is a speed of 50, compared as 2500 squared; a faster creature is not turned here.
  if (gmActorBase* actor = m_owner->GetActor(); actor != nullptr && m_owner->GetVelocity().MagnitudeSquared() < c_turnBelowSpeedSquared)
    if (actor->GetAnimationActor() != nullptr)
      gmScriptRoutines::TurnTowardsWorldPosition2D(actor->GetAnimationActor(), c_turnRate, dt, target, 0);
  // Only the attacking state is tested, so the opening and the first leg are planned before
  // dodging can begin. With 100 as the maximum, 29 starts it and 31 does not. Clearing the plan
  // brings the side-step in now rather than after the present leg.
  if (state == State_Attacking && m_owner->GetCurrentHealth() < c_lowHealth * m_owner->GetMaxHealth()) {
    m_owner->ClearPlanExceptReactions();
    state = State_Dodging;
  }
  gmAIMovementGoal::Update(dt);
}

mlVector3D gmAIGoal_JetLaserCombat::LowestRandomPositionAround(const mlVector3D& centre, float radius, float minZ) const {
  mlVector3D best = centre + RandomHorizontalDirection() * radius;
  const gmCollisionSceneManager* scene = gmCollisionSceneManager::GetInstance();
  for (int i = 0; i < 3; ++i) {
    const mlVector3D candidate = centre + RandomHorizontalDirection() * radius;
    float ground = 0.0f;
    // A point with no ground found under it cannot replace the first one, nor can any without a
    // collision scene, so there is still a position to return.
    if (scene != nullptr && scene->GetGroundHeightAtPoint(ground, candidate) && ground < best.z) best = candidate;
  }
  return PositionWithCorrectedZ(best, minZ, c_aroundHeightAboveGround);
}

bool gmAIGoal_JetLaserCombat::FindNextPosition(mlVector3D& position) {
  const mlVector3D target = MovementTarget()->GetPosition();
  const float minZ = target.z + c_heightAboveTarget;
  // The state moves on in ExtendPlan, not here, so each call before the leg is queued draws a new
  // random point.
  if (state == State_FirstAttack) {
    position = LowestRandomPositionAround(target, c_strafeDistance, minZ);
    return true;
  }
  mlVector3D d = target - m_owner->GetPosition();
  // On top of the target there is no direction to normalise, so a random unit vector stands in,
  // built from the heading a and the tilt b.
  if (!d.NormaliseSafe()) {
    const float a = RandomAngle();
    const float b = mlAngleNormalise(-0.5f * mlPi + mlPi * RandomFraction());
    float sa = 0.0f, ca = 0.0f, sb = 0.0f, cb = 0.0f;
    mlSinCosFast(a, &sa, &ca);
    mlSinCosFast(b, &sb, &cb);
    d = mlVector3D(ca * sb, sa * sb, cb);
  }
  // With the target at x 200 and the creature at x 0, d is (1, 0, 0) and the leg ends at x 150.
  // From x 180 it ends at 150 too, so a creature that is too close backs away.
  mlVector3D p = target - d * c_strafeDistance;
  if (state == State_Opening) {
    state = State_OpeningPlanned;
  } else if (state == State_Dodging) {
    // Both choices are d turned a quarter in the horizontal plane. They are as long as d's level
    // part, so the full 10 needs a level approach: d = (0.6, 0, 0.8) steps aside by 6.
    const mlVector3D side = RandomFraction() < 0.5f ? mlVector3D(d.y, -d.x, 0.0f) : mlVector3D(-d.y, d.x, 0.0f);
    p += side * c_sideStep;
  }
  position = PositionWithCorrectedZ(p, minZ, c_heightAboveGround);
  return true;
}

void gmAIGoal_JetLaserCombat::ExtendPlan(gmAIAction* action) {
  m_owner->AddToPlan(action);
  switch (state) {
    case State_Dodging:
      m_owner->AddToPlan(gmAction_Attack::GetAction(m_owner, 1, c_gunBurst));
      break;
    // The first leg gets the same circle strafe as later ones; only the state has to move on.
    case State_FirstAttack:
      state = State_Attacking;
      [[fallthrough]];
    case State_Attacking:
      strafeCommand = strafeCommand == c_strafeRight ? c_strafeLeft : c_strafeRight;
      m_owner->AddToPlan(gmAction_Attack::GetAction(m_owner, 1, strafeCommand));
      break;
    case State_OpeningPlanned:
      m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_openingWait, 2, m_owner->GetKnowledgeModel()->GetEnemyInterest(), 0));
      state = State_Attacking;
      break;
    default:
      break;
  }
}
