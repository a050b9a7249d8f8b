// The jet bike's drop, with both seats mounted: it drives towards the opponent (refreshed to the player's true
// position; off the navigation map, the nearest place on it that the bike can reach) and, once within
// `c_dropDistance` (2-D, the distance itself counting), brakes, lets its passenger off (DropPayload) and is
// finished.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmCreatureJetBike;

class gmAIGoal_JetBikeDropPayload : public gmAIMovementGoal {
 public:
  enum Status : int {
    Status_Approaching = 0,
    Status_Arriving = 1,
    Status_Dropped = 2,
    Status_Finished = 3,
    Status_Constructed = 4,
  };
  static constexpr float c_dropDistance = 85.0f;

  explicit gmAIGoal_JetBikeDropPayload(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  bool Finished() override { return m_status == Status_Finished; }
  bool FindNextPosition(mlVector3D& position) override;
  void ExtendPlan(gmAIAction* action) override;

  int GetStatus() const { return m_status; }

 private:
  // Moves the status on, telling a change on the debug output.
  void Status(int next);

  int m_status = Status_Constructed;
  gmCreatureJetBike* m_bike;
};
