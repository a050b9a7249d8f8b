// The robot leaving the level through the active warp gate: collision off, it walks 1.2 s at 100 a second
// through the gate (placed directly, its own velocity zero) away from the side it stood on, then the episode's
// mission ends (status 4) and it stands idle. Without a gate it is idle again at once.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/player/states/GM_MorphonState.h"

class gmMorphonStateWarpOut : public gmMorphonState {
 public:
  static constexpr const char* c_name = "WarpOut";
  static constexpr const char* c_animation = "Dash";
  static constexpr float c_walkTime = 1.2f;
  static constexpr float c_walkSpeed = 100.0f;
  static constexpr int c_camera = 25;
  static constexpr float c_cameraBlend = 0.1f;
  static constexpr int c_missionStatusWarpedOut = 4;

  explicit gmMorphonStateWarpOut(gmMorphonData* data);

  const mlVector3D& GetWalkDirection() const { return m_direction; }
  float GetTimer() const { return m_timer; }

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;

 private:
  mlVector3D m_direction = mlVector3D(1.0f, 0.0f, 0.0f);
  float m_heading = 0.0f;
  float m_timer = 0.0f;
};
