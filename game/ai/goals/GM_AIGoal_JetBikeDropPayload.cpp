#include "game/ai/goals/GM_AIGoal_JetBikeDropPayload.h"

#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

void gmAIGoal_JetBikeDropPayload::Update(float) {
  auto* bike = dynamic_cast<gmCreatureJetBike*>(m_owner);
  if (bike == nullptr || m_dropped) return;
  const mlVector3D to = bike->GetKnowledgeModel()->GetOpponentPosition() - bike->GetPosition();
  if (to.x * to.x + to.y * to.y > c_dropDistance * c_dropDistance) return;
  bike->DropPayload(false);
  m_dropped = true;
}
