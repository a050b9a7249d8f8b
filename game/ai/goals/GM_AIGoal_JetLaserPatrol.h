// The jet laser's patrol: it flies from node to node of its patrol network, in the network's order and round
// again; without a network it hovers where it is.
#pragma once
#include "game/ai/goals/GM_AIGoal_Patrol.h"

class gmCreatureJetSniper;

class gmAIGoal_JetLaserPatrol : public gmAIGoal_Patrol {
 public:
  explicit gmAIGoal_JetLaserPatrol(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  bool Finished() override { return m_finished; }
  bool Interruptable() override { return true; }
  int GetLeg() const { return m_leg; }

 private:
  gmCreatureJetSniper* Owner() const;
  int m_leg = 0;
  bool m_finished = false;
};
