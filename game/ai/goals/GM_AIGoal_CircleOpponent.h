// The heavy grunt's circling: it moves round its opponent on the circle of its ideal distance, 20 to 40
// degrees at a step on the far side of the opponent, now and then reversing; rather than make a move of 6 or
// less it waits two seconds.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_CircleOpponent : public gmAIMovementGoal {
 public:
  static constexpr float c_stepShortest = 0.3490658f;
  static constexpr float c_stepLongest = 0.6981317f;
  static constexpr float c_reverseAbove = 0.9f;
  static constexpr float c_shortestMoveSquared = 36.0f;
  static constexpr float c_wait = 2.0f;

  explicit gmAIGoal_CircleOpponent(gmCreatureAI* creature);

  gmPositionable* MovementTarget() override;
  bool CanExtendCurrentPlan() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& position) override;

  mlVector3D GetRandomPositionOnArc(const mlVector3D& centre, const mlVector3D& offset, mlVector2D angleRange,
                                    float lengthVariation, bool keepCentreHeight);
  float GetDirection() const { return m_direction; }
  void SetDirection(float direction) { m_direction = direction; }

 private:
  gmLastKnownPlayerPosition m_lastKnownPlayerPosition{nullptr};
  float m_direction = 1.0f;
};
