// The jet bike's drop, with both seats mounted: it drives towards the opponent (refreshed to the player's true
// position at each leg) and, once within `c_dropDistance` (2-D, the distance itself counting), stops and drops
// its passenger (DropPayload) and is finished.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_JetBikeDropPayload : public gmAIMovementGoal {
 public:
  static constexpr float c_dropDistance = 85.0f;

  explicit gmAIGoal_JetBikeDropPayload(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  bool Finished() override { return m_dropped; }
  bool FindNextPosition(mlVector3D& position) override;

 private:
  bool m_dropped = false;
};
