// The look state (9) until its own is built: the first-person camera (6) blended in, the robot aiming where
// it stands; command 55 goes back to Idle (and its camera).
#pragma once
#include "game/player/GM_MorphonStateAim.h"
#include "game/player/GM_MorphonStateHost.h"

class gmMorphonStateLookStandIn : public gmMorphonStateAim {
 public:
  static constexpr int c_lookCamera = 6;
  static constexpr float c_blendTime = 0.3f;
  static constexpr int c_commandLook = 55;

  explicit gmMorphonStateLookStandIn(gmMorphonData* data) : gmMorphonStateAim("Look", data) {}

 protected:
  void DoStart(gmMorphonData& data) override { Host(data).SetCameraScript(c_lookCamera, c_blendTime); }
  void DoUpdate(gmMorphonData& data, float dt) override { AimUpdate(data, dt); }
  // After the frame's updates, so that the idle it hands back to does not see the same press.
  void DoPostUpdate(gmMorphonData& data, float dt) override {
    MovementPostUpdate(data, dt);
    if (WasPressed(data, c_commandLook)) ChangeState(data, 0);
  }
};
