// The jet bike's drop, with both seats mounted. Least form: once the opponent the bike knows of is within
// `c_dropDistance` (2-D) it drops its passenger (DropPayload) and is finished.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_JetBikeDropPayload : public gmAIGoal {
 public:
  static constexpr float c_dropDistance = 60.0f;

  explicit gmAIGoal_JetBikeDropPayload(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters*) override { m_dropped = false; }
  void Reset() override {}
  bool Finished() override { return m_dropped; }

 private:
  bool m_dropped = false;
};
