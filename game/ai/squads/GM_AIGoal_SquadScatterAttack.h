// A squad member's part of a scatter attack: it moves 30 percent of the way towards the opponent, shifted
// sideways across the approach by its place in the squad's order.
#pragma once
#include "game/ai/squads/GM_AIGoal_SquadManeuver.h"

class gmAIGoal_SquadScatterAttack : public gmAIGoal_SquadManeuver {
 public:
  static constexpr float c_heightTolerance = 50.0f;
  static constexpr float c_approach = 0.3f;
  static constexpr float c_spread = 0.7f;

  explicit gmAIGoal_SquadScatterAttack(gmCreatureAI* owner) : gmAIGoal_SquadManeuver(owner) {}

  // Index 0 only: the first value is the member's share of the order (0 to 1), the second the spread.
  bool CalculateManeuverPoint(int index, const mlVector3D& from, mlVector3D& point,
                              const gmAIGoalParameters* params) const override;
};
