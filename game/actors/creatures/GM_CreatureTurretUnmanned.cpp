/*
 * Keeps one attack goal running on a turret without a rider. The constructor creates the goal,
 * DoResume gives it a body, UpdateDecisionLogic restarts and updates it, and DoSuspend takes the
 * body away again. The traits pointer is stored, not copied, so the traits must outlive the
 * turret.
 */
#include "game/actors/creatures/GM_CreatureTurretUnmanned.h"

#include "game/actors/actors/GM_ActorTurretBase.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/goals/GM_AIGoal_TurretAttack.h"

gmCreatureTurretUnmanned::gmCreatureTurretUnmanned(const dbObject* object, std::uint64_t creatureType,
                                                   const gmTurretTraits* traits, const char* actorPool)
    : gmCreatureAI(object, creatureType, actorPool), m_traits(traits) {
  m_attackGoal = new gmAIGoal_TurretAttack(this, traits);
  SetGoal(AIGOAL_ATTACK_OPPONENT, m_attackGoal);
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}

gmCreatureTurretUnmanned::~gmCreatureTurretUnmanned() = default;

void gmCreatureTurretUnmanned::StartAttack(std::uint64_t flags) {
  // The goal is changed before the flags are set, so the flags passed in are the last word on the
  // state.
  SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
  SetStateFlagExclusive(flags);
  if (auto* body = dynamic_cast<gmActorTurretBase*>(GetActor())) body->SetAlert(true);
}

void gmCreatureTurretUnmanned::SetupInitialState() { StartAttack(c_initialFlags); }

void gmCreatureTurretUnmanned::UpdateGoals(float dt) {
  if (gmAIGoal* goal = GetCurrentGoal()) goal->Update(dt);
}

void gmCreatureTurretUnmanned::UpdateDecisionLogic(float dt) {
  // A hold also leaves the message queue uncleared.
  if (IsStateFlagSet(c_decisionHold)) return;
  gmAIGoal_TurretAttack::RestartWhenFinished(this, c_fightingFlags);
  UpdateGoals(dt);
  if (gmKnowledgeModel* knows = GetKnowledgeModel()) knows->ClearMessageQueue();
}

void gmCreatureTurretUnmanned::DoResume() {
  gmCreatureAI::DoResume();
  auto* body = dynamic_cast<gmActorTurretBase*>(GetActor());
  // A resume can end without an active status or a turret body; the goal is then given none.
  if (GetStatus() != Status_Active || body == nullptr) return;
  body->SetTurretTraits(m_traits);
  body->SetAimingEnabled(true);
  m_attackGoal->SetActor(body);
}

void gmCreatureTurretUnmanned::DoSuspend() {
  // The goal drops its body before the base class suspends the creature.
  m_attackGoal->SetActor(nullptr);
  gmCreatureAI::DoSuspend();
}
