// The sentry drone's patrol: the ordinary patrol of command nodes, its positions floating at the drone's
// ideal height above the ground, its moves flown (the drone's fly command) and planned while fewer than two
// actions are queued, its paths searched on the ground under it.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"

class gmAIGoal_SentryDronePatrol : public gmAIGoal_Patrol {
 public:
  explicit gmAIGoal_SentryDronePatrol(gmCreatureAI* creature) : gmAIGoal_Patrol(creature) {}

  // Where it was placed, raised by the ideal height.
  mlVector3D StartingPosition() const override;
  // Searched from the ground under the drone.
  utPathResult* NextPath() override;
  bool CanExtendCurrentPlan() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  // The patrol node it heads for (not raised), else its starting position.
  void InitialiseNextPosition(mlVector3D& position) override;
};
