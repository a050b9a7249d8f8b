#include "game/ai/goals/GM_AIGoal_JetLaserPatrol.h"

#include "game/actors/commands/GM_CommandNode.h"
#include "game/ai/commands/GM_FlyToPosition.h"
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"

gmAIGoal_JetLaserPatrol::gmAIGoal_JetLaserPatrol(gmCreatureAI* creature) : gmAIGoal_Patrol(creature) {}

gmCreatureJetSniper* gmAIGoal_JetLaserPatrol::Owner() const {
  return dynamic_cast<gmCreatureJetSniper*>(m_owner);
}

void gmAIGoal_JetLaserPatrol::Initialise(const gmAIGoalParameters*) {
  m_finished = false;
}

void gmAIGoal_JetLaserPatrol::Reset() {}

void gmAIGoal_JetLaserPatrol::Update(float) {
  gmCreatureJetSniper* flyer = Owner();
  auto* body = dynamic_cast<gmActorJetSniper*>(m_owner->GetActor());
  if (flyer == nullptr || body == nullptr || flyer->GetPatrolNodes().empty()) return;
  auto* flight = dynamic_cast<gmFlyToPosition*>(body->GetFlyingCommand(gmActorJetSniper::Flight_Default));
  if (flight == nullptr || flight->IsActive() || m_owner->GetPlanSize() > 0) return;
  const std::vector<gmCommandNode*>& nodes = flyer->GetPatrolNodes();
  m_leg = (m_leg + 1) % static_cast<int>(nodes.size());
  flyer->PlanFlightTo(nodes[static_cast<std::size_t>(m_leg)]->GetPosition());
}
