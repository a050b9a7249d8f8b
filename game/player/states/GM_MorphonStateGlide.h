// Gliding on the glide pack's wings (state 17): the flight with the character's own tuning, followed by the
// glide camera.
#pragma once
#include "game/player/states/GM_MorphonStateFlight.h"

class gmMorphonStateGlide : public gmMorphonStateFlight {
 public:
  static constexpr const char* c_name = "Glide";
  static constexpr int c_camera = 15;
  static constexpr float c_cameraBlend = 1.0f;

  explicit gmMorphonStateGlide(gmMorphonData* data) : gmMorphonStateFlight(c_name, data) {}

 protected:
  void DoStart(gmMorphonData& data) override;
};
