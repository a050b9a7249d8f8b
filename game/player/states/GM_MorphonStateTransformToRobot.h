// State 12, "TransformRobot": the car unfolds into the robot while it falls (after a hop when near the
// ground), standing up facing the aim when it was driving away from it; at the snap height, not rising, it
// runs, walks or stands by its speed, or falls when no ground lies right under it.
#pragma once
#include "game/player/states/GM_MorphonStateTransformOnGround.h"

class gmMorphonStateTransformToRobot : public gmMorphonStateTransformOnGround {
 public:
  static constexpr const char* c_animation = "TransformToRobot";
  static constexpr int c_robotCamera = 5;
  // Driving away from the aim by more than this the robot turns round as it stands up.
  static constexpr float c_turnRoundAngle = 1.9198622f;

  explicit gmMorphonStateTransformToRobot(gmMorphonData* data);

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
};
