// The artillery soldier's attack on a trigger's order: its body's "WeaponStrikes" salvos at the opponent,
// whatever it knows of it; it cannot be interrupted until they are fired.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_ArtilleryGuy_TriggeredAttack : public gmAIGoal {
 public:
  explicit gmAIGoal_ArtilleryGuy_TriggeredAttack(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override {}
  bool Finished() override { return m_started && m_owner->GetPlanSize() == 0; }
  bool Interruptable() override { return false; }

 private:
  bool m_started = false;
};
