// Jet-powered flight on the jet pack (state 19): faster and heavier than a glide, 300 sub-steps a frame on a
// body that covers three times its simulated ground, its thrust run up by command 57 and down by the air brake
// (60), settling at a quarter; the aim follows the body's orientation. Any object it meets crashes it, and it
// never comes closer than 12400 to the world's origin.
#pragma once
#include "game/player/states/GM_MorphonStateFlight.h"

class gmMorphonStatePoweredGlide : public gmMorphonStateFlight {
 public:
  static constexpr const char* c_name = "PoweredGlide";
  static constexpr int c_camera = 16;
  static constexpr float c_cameraBlend = 0.1f;
  static constexpr float c_minimumRadius = 12400.0f;
  static constexpr float c_thrustRate = 0.1f;
  static constexpr float c_idleThrust = 0.25f;

  explicit gmMorphonStatePoweredGlide(gmMorphonData* data);

  void HandleObjectCollision(gmMorphonData& data, float impulse) override;

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
};
