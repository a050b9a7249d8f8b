// Leading the way to a creature (the one the goal is given): the creature heads for where that one is known
// to be, as the search for a lost opponent does, and looks about there.
#pragma once
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"

class gmAIGoal_LeadCreature : public gmAIGoal_FindPlayer {
 public:
  gmAIGoal_LeadCreature(gmCreatureAI* creature, float radius);

  void Initialise(const gmAIGoalParameters* params) override;
  // The creature it was last given; null for none.
  const gmPositionable* GetLed() const { return m_led; }

 private:
  const gmPositionable* m_led = nullptr;
};
