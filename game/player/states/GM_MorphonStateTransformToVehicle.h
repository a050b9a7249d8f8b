// State 13, "TransformVehicle": the robot folds into its car while it falls (after a hop when near the
// ground), turning to where the player aims; the vehicle camera follows 0.5 s after the start; at the snap
// height, not rising, the car takes over (state 8).
#pragma once
#include "game/player/states/GM_MorphonStateTransformOnGround.h"

class gmMorphonStateTransformToVehicle : public gmMorphonStateTransformOnGround {
 public:
  static constexpr const char* c_animation = "TransformToVehicle";
  static constexpr int c_robotCamera = 5;
  static constexpr int c_vehicleCamera = 21;
  static constexpr float c_cameraDelay = 0.5f;
  static constexpr float c_cameraBlend = 0.7f;
  static constexpr int c_stateVehicle = 8;

  explicit gmMorphonStateTransformToVehicle(gmMorphonData* data);

  bool IsCameraSwitched() const { return m_cameraSwitched; }

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;

 private:
  float m_cameraDelay = c_cameraDelay;
  bool m_cameraSwitched = false;
};
