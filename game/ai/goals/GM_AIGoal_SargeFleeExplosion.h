// The sergeant's break from a nearby explosion: one tumble roll away from where the projectile will strike,
// against its travel, to a point 8 to 20 away that he can see on the navigation map (five tries). The
// creature's fleeing flag (0x400000000) selects the goal; the goal clears it once the plan has run out. It may
// be interrupted only then.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_SargeFleeExplosion : public gmAIGoal {
 public:
  static constexpr int c_attempts = 5;
  static constexpr float c_rollLength = 14.0f;
  static constexpr float c_againstTravel = 0.6f;
  static constexpr float c_jitter = 5.0f;
  static constexpr float c_nearest = 8.0f;
  static constexpr float c_farthest = 20.0f;
  static constexpr float c_steepness = 0.2f;

  explicit gmAIGoal_SargeFleeExplosion(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override {}
  void Exit() override;
  bool Interruptable() override;
};
