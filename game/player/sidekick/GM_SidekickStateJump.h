// The sidekick's jump: a fall that starts with an upward push easing toward the fall's gravity, at the
// launch speed of sqrt(500); 0.3 s after the top of the arc it is a plain fall.
#pragma once
#include "game/player/sidekick/GM_SidekickStateFall.h"

class gmSidekickStateJump : public gmSidekickStateFall {
 public:
  static constexpr float c_jumpJumpSpeed = 22.36068f;
  static constexpr float c_startGravity = 50.0f;
  static constexpr float c_descentTime = 0.3f;

  explicit gmSidekickStateJump(gmSidekickData& data) : gmSidekickStateFall(data, c_jumpJumpSpeed) {}
  float GetDescentMarker() const { return m_descentMarker; }

 protected:
  void DoUpdate(gmSidekickData& data, float dt) override;
  void DoStart(gmSidekickData& data) override;
};
