/*
 * Drives the bike at the opponent, stops it and lets its passenger off, as a chain of statuses.
 * Update falls through from one status to the next, so a bike already in range can brake, drop and
 * finish within a single update. Initialise or Reset has to run first, because the constructed
 * status matches no branch of Update.
 */
#include "game/ai/goals/GM_AIGoal_JetBikeDropPayload.h"

#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_JetBikeGoalSteps.h"

gmAIGoal_JetBikeDropPayload::gmAIGoal_JetBikeDropPayload(gmCreatureAI* creature)
    : gmAIMovementGoal(creature), m_bike(dynamic_cast<gmCreatureJetBike*>(creature)) {}

void gmAIGoal_JetBikeDropPayload::Initialise(const gmAIGoalParameters* parameters) {
  gmAIMovementGoal::Initialise(parameters);
  Status(Status_Approaching);
}

void gmAIGoal_JetBikeDropPayload::Reset() {
  gmAIMovementGoal::Reset();
  Status(Status_Approaching);
}

bool gmAIGoal_JetBikeDropPayload::FindNextPosition(mlVector3D& position) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  // The refresh comes before the read, or the bike would head for an outdated position.
  knows->PlayerPositionCheat(true);
  position = knows->GetOpponentPosition();
  return gmJetBikeGoalSteps::ReachablePlace(m_pathfindHelper, m_owner->GetPosition(), position);
}

void gmAIGoal_JetBikeDropPayload::ExtendPlan(gmAIAction* action) { m_owner->AddToPlan(action); }

void gmAIGoal_JetBikeDropPayload::Update(float) {
  if (m_bike == nullptr) return;
  gmCreatureJetBike& bike = *m_bike;
  if (m_status == Status_Approaching) {
    mlVector3D target;
    FindNextPosition(target);
    // Squares are compared, 85 * 85 = 7225, which saves a square root.
    if (gmScriptRoutines::DistPointsSquared2D(bike.GetPosition(), target) > c_dropDistance * c_dropDistance) {
      gmJetBikeGoalSteps::PlanStep(*this, bike, m_nextPosition);
      return;
    }
    Status(Status_Arriving);
  }
  if (m_status == Status_Arriving) {
    // Brake is called again on each update until it returns true; the passenger stays on until
    // then.
    if (!gmJetBikeGoalSteps::Brake(bike)) return;
    bike.DropPayload(false);
    Status(Status_Dropped);
  }
  if (m_status == Status_Dropped) Status(Status_Finished);
}

void gmAIGoal_JetBikeDropPayload::Status(int next) { gmJetBikeGoalSteps::SetStatus("gmAIGoal_JetBikeDropPayload", *m_owner, m_status, next); }
