// The robot running: the move angle turns toward the stick at a rate that falls with speed and the feet
// follow it; a stick more than 90° off the direction of travel, or a speed above twice the run's top speed,
// ends the run in a skid; at or below the walk's top speed it walks.
#pragma once
#include "game/player/states/GM_MorphonStateMoveOnGround.h"

class gmMorphonStateRun : public gmMorphonStateMoveOnGround {
 public:
  static constexpr const char* c_name = "Run";
  static constexpr const char* c_forwardAnimation = "StrafeForward";
  static constexpr const char* c_backwardAnimation = "StrafeBackward";

  explicit gmMorphonStateRun(gmMorphonData* data);

  void PrepareToFire(gmMorphonData& data) override;
  void HandleMoveOnGround(gmMorphonData& data, float dt);
  bool IsBackward() const { return m_backward; }
  bool HasSharpTurn() const { return m_sharpTurn; }

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;

 private:
  bool m_sharpTurn = false;
  bool m_backward = false;
};
