// The artillery soldier's attack on a trigger's order: its body's strike count ("WeaponStrikes", 3 unless
// the placement says otherwise) single salvos, one planned whenever the plan is empty; it cannot be
// interrupted and is done once the last salvo has been fired. Leaving it sets creature-state bit 1.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

#include <cstdint>

class gmAIGoal_ArtilleryGuy_TriggeredAttack : public gmAIGoal {
 public:
  static constexpr std::uint32_t c_doneCreatureState = 0x1u;

  explicit gmAIGoal_ArtilleryGuy_TriggeredAttack(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override {}
  void Exit() override;
  bool Finished() override;
  bool Interruptable() override { return false; }

  int GetStrikesLeft() const { return m_strikesLeft; }

 private:
  int m_strikesLeft = 0;
};
