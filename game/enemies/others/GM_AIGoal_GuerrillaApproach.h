// The holder of the melee slot closing on its enemy: it moves to it by the navigation map and, after 6 s,
// throws a grenade when the enemy is 25 to 40 m off in plain sight.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_GuerrillaApproach : public gmAIGoal {
 public:
  static constexpr float c_attackDelay = 6.0f;
  static constexpr float c_throwInnerSquared = 625.0f;
  static constexpr float c_throwOuterSquared = 1600.0f;
  static constexpr float c_retryDistance = 10.0f;

  explicit gmAIGoal_GuerrillaApproach(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters*) override {}
  void Reset() override {}

  float GetTimer() const { return m_timer; }
  void SetTimer(float t) { m_timer = t; }

 private:
  void MoveToSuitablePosition();

  float m_timer = 3.4028235e37f;
};
