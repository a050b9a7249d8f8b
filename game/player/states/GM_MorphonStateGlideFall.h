// A stalled glider close to the ground (state 18): it floats up for a moment while the gravity eases down to
// the character's, then falls and lands as from any fall. No companion can be used in it.
#pragma once
#include "game/player/states/GM_MorphonStateFallBase.h"

class gmMorphonStateGlideFall : public gmMorphonStateFallBase {
 public:
  static constexpr const char* c_name = "GlideFall";
  static constexpr float c_floatGravity = 20.0f;
  static constexpr float c_orientationBlend = 0.1f;
  static constexpr float c_aimLevelRate = 0.1f;
  static constexpr float c_fadeTime = 1.0f;

  explicit gmMorphonStateGlideFall(gmMorphonData* data);

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
};
