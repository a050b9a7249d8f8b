#include "game/ai/goals/GM_AIGoal_JetLaserSearch.h"

#include "game/ai/commands/GM_FlyToPosition.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"

gmAIGoal_JetLaserSearch::gmAIGoal_JetLaserSearch(gmCreatureAI* creature) : gmAIGoal_FindPlayer(creature, 50.0f) {}

gmCreatureJetSniper* gmAIGoal_JetLaserSearch::Owner() const {
  return dynamic_cast<gmCreatureJetSniper*>(m_owner);
}

void gmAIGoal_JetLaserSearch::Initialise(const gmAIGoalParameters*) {
  m_finished = false;
  m_started = false;
  m_hovered = 0.0f;
}

void gmAIGoal_JetLaserSearch::Reset() {}

void gmAIGoal_JetLaserSearch::Update(float dt) {
  auto* body = dynamic_cast<gmActorJetSniper*>(m_owner->GetActor());
  if (body == nullptr || m_finished) return;
  auto* flight = dynamic_cast<gmFlyToPosition*>(body->GetFlyingCommand(gmActorJetSniper::Flight_Default));
  if (flight == nullptr) return;
  if (!m_started) {
    mlVector3D point = m_owner->GetKnowledgeModel()->GetOpponentPosition();
    point.z += c_height;
    if (gmCreatureJetSniper* flyer = Owner()) flyer->PlanFlightTo(point);
    m_started = true;
    return;
  }
  if (flight->IsActive() || m_owner->GetPlanSize() > 0) return;
  m_hovered += dt;
  if (m_hovered >= c_hover) m_finished = true;
}
