#include "game/ai/goals/GM_AIGoal_JetBikeDropPayload.h"

#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

void gmAIGoal_JetBikeDropPayload::Initialise(const gmAIGoalParameters* parameters) {
  gmAIMovementGoal::Initialise(parameters);
  m_dropped = false;
}

void gmAIGoal_JetBikeDropPayload::Reset() {
  gmAIMovementGoal::Reset();
  m_dropped = false;
}

bool gmAIGoal_JetBikeDropPayload::FindNextPosition(mlVector3D& position) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  knows->PlayerPositionCheat(true);
  position = knows->GetOpponentPosition();
  return true;
}

void gmAIGoal_JetBikeDropPayload::Update(float dt) {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(m_owner);
  if (bike == nullptr || m_dropped) return;
  mlVector3D opponent;
  FindNextPosition(opponent);
  const mlVector3D to = opponent - bike->GetPosition();
  if (to.x * to.x + to.y * to.y > c_dropDistance * c_dropDistance) {
    gmAIMovementGoal::Update(dt);
    return;
  }
  // Arrived: the bike stops where it is and lets its passenger off.
  ClearPlanAndStopMoving(true);
  bike->DropPayload(false);
  m_dropped = true;
}
