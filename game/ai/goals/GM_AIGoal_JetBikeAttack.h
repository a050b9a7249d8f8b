// The jet bike's attack. Least form: while the opponent it knows of is within `c_range`, its guns fire in
// turn, one shot each `c_interval` seconds; it is finished after `c_duration` seconds.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_JetBikeAttack : public gmAIGoal {
 public:
  static constexpr float c_range = 100.0f;
  static constexpr float c_interval = 0.5f;
  static constexpr float c_duration = 3.0f;

  explicit gmAIGoal_JetBikeAttack(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters*) override;
  void Reset() override {}
  bool Finished() override { return m_time >= c_duration; }

 private:
  float m_time = 0.0f;
  float m_sinceShot = 0.0f;
  int m_nextGun = 0;
};
