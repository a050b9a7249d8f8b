// The shield arm's patrol: the ordinary patrol with a wander that now and then reaches far (160 to 320,
// shrinking), less often each time it does, and that keeps even a transported shield arm within its range.
#pragma once
#include "game/ai/goals/GM_AIGoal_Patrol.h"

class gmAIGoal_PatrolShieldArm : public gmAIGoal_Patrol {
 public:
  static constexpr float c_firstFarWanderChance = 0.5f;
  static constexpr float c_farChanceKept = 0.75f;
  static constexpr float c_nearChanceKept = 0.68f;
  static constexpr float c_farShortest = 160.0f;
  static constexpr float c_farLongest = 320.0f;
  static constexpr float c_nearShortest = 20.0f;
  static constexpr float c_nearLongest = 30.0f;
  static constexpr float c_shrink = 0.95f;
  static constexpr float c_grow = 1.05f;

  explicit gmAIGoal_PatrolShieldArm(gmCreatureAI* creature) : gmAIGoal_Patrol(creature) {}

  float farWanderChance = c_firstFarWanderChance;

 protected:
  void WanderPosition(mlVector3D& position) override;
  bool ClampTransported() const override { return true; }
};
