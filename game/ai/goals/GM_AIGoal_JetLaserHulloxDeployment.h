// The jet laser launched from the carrier boss waits here, hovering, until its mind sends it to fight.
#pragma once
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"

class gmCreatureJetSniper;

class gmAIGoal_JetLaserHulloxDeployment : public gmAIGoal_FollowNodes {
 public:
  explicit gmAIGoal_JetLaserHulloxDeployment(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  bool Finished() override { return m_finished; }
  bool Interruptable() override { return true; }

 private:
  gmCreatureJetSniper* Owner() const;

  bool m_finished = false;
};
