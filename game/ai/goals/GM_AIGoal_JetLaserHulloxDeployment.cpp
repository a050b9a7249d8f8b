#include "game/ai/goals/GM_AIGoal_JetLaserHulloxDeployment.h"

#include "game/enemies/soldiers/GM_CreatureJetSniper.h"

gmAIGoal_JetLaserHulloxDeployment::gmAIGoal_JetLaserHulloxDeployment(gmCreatureAI* creature)
    : gmAIGoal_FollowNodes(creature) {}

gmCreatureJetSniper* gmAIGoal_JetLaserHulloxDeployment::Owner() const {
  return dynamic_cast<gmCreatureJetSniper*>(m_owner);
}

void gmAIGoal_JetLaserHulloxDeployment::Initialise(const gmAIGoalParameters*) {
  m_finished = false;
}

void gmAIGoal_JetLaserHulloxDeployment::Reset() {}

void gmAIGoal_JetLaserHulloxDeployment::Update(float) {}
