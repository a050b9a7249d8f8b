#include "game/ai/goals/GM_AIGoal_JetSniperScanning.h"

#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"

gmAIGoal_JetSniperScanning::gmAIGoal_JetSniperScanning(gmCreatureAI* creature) : gmAIGoal_FindPlayer(creature, -1.0f) {}

gmCreatureJetSniper* gmAIGoal_JetSniperScanning::Owner() const {
  return dynamic_cast<gmCreatureJetSniper*>(m_owner);
}

void gmAIGoal_JetSniperScanning::Initialise(const gmAIGoalParameters*) {
  m_finished = false;
  if (gmCreatureJetSniper* sniper = Owner()) sniper->ActivateSnipingSensorRanges();
}

void gmAIGoal_JetSniperScanning::Reset() {
  m_finished = false;
}

void gmAIGoal_JetSniperScanning::Update(float) {
  if (m_owner->GetKnowledgeModel()->CanSeePlayer()) m_finished = true;
}
