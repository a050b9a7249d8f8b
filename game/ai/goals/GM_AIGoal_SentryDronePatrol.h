// The sentry drone's patrol: from where it was placed it alternates between a sweep of its search beam
// (its pivot search) and a hover to a point drawn within the wander radius of its placement, at the drone's
// hover height above the ground of its placement.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"

class gmAIGoal_SentryDronePatrol : public gmAIGoal_Patrol {
 public:
  static constexpr float c_wanderRadius = 12.0f;

  explicit gmAIGoal_SentryDronePatrol(gmCreatureAI* creature) : gmAIGoal_Patrol(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override {}
  void Exit() override;
  bool Interruptable() override { return true; }

  int GetSweeps() const { return m_sweeps; }
  int GetMoves() const { return m_moves; }

 private:
  bool m_sweepNext = true;
  int m_sweeps = 0;
  int m_moves = 0;
};
