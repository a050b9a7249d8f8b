#include "game/actors/creatures/GM_CreatureJetBike.h"

#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/flow/executor/GM_CallRecord.h"

gmCreatureJetBike::gmCreatureJetBike(const dbObject* object) : gmCreatureAI(object, c_creatureType, "gmActorJetBike") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}

bool gmCreatureJetBike::IsReadyForPlayerControl() const {
  const gmActorJetBike* actor = GetJetBikeActor();
  return !m_playerControlled && GetStatus() == Status_Active && actor != nullptr && !actor->IsDead();
}

void gmCreatureJetBike::SetPlayerControlled(bool controlled) {
  if (controlled == m_playerControlled) return;
  m_playerControlled = controlled;
  gmCallRecord::Note(controlled ? "gmCreatureJetBike::SetPlayerControlled(true)"
                                : "gmCreatureJetBike::SetPlayerControlled(false)");
  if (controlled) ResetBehaviour(true);
  if (gmActorJetBike* actor = GetJetBikeActor()) actor->SetRiddenByPlayer(controlled);
}

void gmCreatureJetBike::UpdateDecisionLogic(float dt) {
  if (m_playerControlled) return;
  gmCreatureAI::UpdateDecisionLogic(dt);
}

gmActorJetBike* gmCreatureJetBike::GetJetBikeActor() const { return dynamic_cast<gmActorJetBike*>(GetActor()); }
