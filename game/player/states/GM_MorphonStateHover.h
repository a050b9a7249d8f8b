// The robot held in the air in its jump pose: its vertical speed dies away (× 0.3 a frame), the move stick
// drifts it at up to the character's running speed (a fifth of the way a frame), and it lands running on
// ground no steeper than 45 degrees. Entered by number only (cut scenes); every companion pulse is accepted.
#pragma once
#include "game/player/states/GM_MorphonStateAim.h"

class gmMorphonStateHover : public gmMorphonStateAim {
 public:
  static constexpr const char* c_name = "Hover";
  static constexpr const char* c_pose = "JumpArc";
  static constexpr float c_verticalFactor = 0.3f;
  static constexpr float c_driftFactor = 0.2f;
  static constexpr float c_sweepLift = 3.0f;
  static constexpr float c_sweepRadius = 3.0f;
  static constexpr int c_sweepSceneTypes = 0x0F000000;
  static constexpr float c_flatEnough = 0.707f;
  static constexpr int c_stateRun = 2;
  static constexpr int c_camera = 5;

  explicit gmMorphonStateHover(gmMorphonData* data);

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  bool DoPulseGizmite(gmMorphonData&, std::uint64_t, std::uint32_t) override { return true; }
};
