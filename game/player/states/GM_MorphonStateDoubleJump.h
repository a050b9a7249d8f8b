// The robot's second jump (set by number only, by cut scenes): normal gravity, Fall after 0.5 s of descent
// counted from the apex.
#pragma once
#include "game/player/states/GM_MorphonStateFallBase.h"

class gmMorphonStateDoubleJump : public gmMorphonStateFallBase {
 public:
  static constexpr const char* c_name = "DoubleJump";
  static constexpr float c_fallAfter = 0.5f;

  explicit gmMorphonStateDoubleJump(gmMorphonData* data);

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
};
