/*
 * Queues one transformation and judges completion by the plan's size alone, so any other queued
 * action also delays Finished.
 */
#include "game/enemies/behaviours/GM_AIGoal_TransformToVehicle.h"

#include "game/ai/actions/GM_Action_TransformToVehicle.h"
#include "game/ai/creature/GM_CreatureAI.h"

void gmAIGoal_TransformToVehicle::Initialise(const gmAIGoalParameters*) {
  m_owner->AddToPlan(gmAction_TransformToVehicle::GetAction(m_owner));
}

bool gmAIGoal_TransformToVehicle::Finished() {
  return m_owner->GetPlanSize() == 0;
}
