#include "game/actors/creatures/GM_CreatureTurretManned.h"

#include "game/actors/actors/GM_ActorTurretManned.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/flow/executor/GM_CallRecord.h"

gmCreatureTurretManned::gmCreatureTurretManned(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorTurretManned") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}

gmActorTurretManned* gmCreatureTurretManned::GetTurretActor() const {
  return dynamic_cast<gmActorTurretManned*>(GetActor());
}

bool gmCreatureTurretManned::IsReadyForPlayerControl() const {
  const gmActorTurretManned* actor = GetTurretActor();
  return !m_playerControlled && GetStatus() == Status_Active && actor != nullptr && !actor->IsDead();
}

void gmCreatureTurretManned::SetPlayerControlled(bool controlled) {
  if (controlled == m_playerControlled) return;
  m_playerControlled = controlled;
  gmCallRecord::Note(controlled ? "gmCreatureTurretManned::SetPlayerControlled(true)"
                                : "gmCreatureTurretManned::SetPlayerControlled(false)");
  if (controlled) ResetBehaviour(true);
}

void gmCreatureTurretManned::UpdateDecisionLogic(float dt) {
  if (m_playerControlled) return;
  gmCreatureAI::UpdateDecisionLogic(dt);
}
