// The robot walking: it speeds up at once to at least the walk's top speed for its first 0.2 s, its feet
// follow the stick a fifth of the way a frame and it walks where they point (backward, facing its aim, when
// the stick points behind the aim); it runs above the midpoint between walking and running speed.
#pragma once
#include "game/player/states/GM_MorphonStateMoveOnGround.h"

class gmMorphonStateWalk : public gmMorphonStateMoveOnGround {
 public:
  static constexpr const char* c_name = "Walk";
  static constexpr const char* c_forwardAnimation = "WalkStrafeForward";
  static constexpr const char* c_backwardAnimation = "WalkStrafeBackward";
  static constexpr float c_startTime = 0.2f;

  explicit gmMorphonStateWalk(gmMorphonData* data);

  void PrepareToFire(gmMorphonData& data) override;
  void HandleMoveOnGround(gmMorphonData& data, float dt);
  bool IsBackward() const { return m_backward; }

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;

 private:
  float m_startTimer = 0.0f;
  bool m_backward = false;
};
