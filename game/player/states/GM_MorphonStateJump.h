// The robot jumping from the ground (after the ground state's launch): normal gravity from the start, Fall
// once it is on its way down after 0.3 s; with the boost-jump companion its effects start, run and stop with
// the jump.
#pragma once
#include "game/player/states/GM_MorphonStateFallBase.h"

class gmMorphonStateJump : public gmMorphonStateFallBase {
 public:
  static constexpr const char* c_name = "Jump";
  static constexpr float c_fallAfter = 0.3f;

  explicit gmMorphonStateJump(gmMorphonData* data);

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
};
