// The sidekick running after the player: to a point 10 units ahead and 4 to the right of the player, or to
// the place the player jumped from, where it jumps the same way; it teleports when far behind or stuck.
#pragma once
#include "game/player/sidekick/GM_SidekickState.h"

class gmSidekickStateFollow : public gmSidekickState {
 public:
  static constexpr float c_teleportDistance = 400.0f;
  static constexpr float c_goalAhead = 10.0f;
  static constexpr float c_goalSide = -4.0f;
  static constexpr float c_jumpReach = 1.0f;
  static constexpr float c_arriveDistance = 4.0f;
  static constexpr float c_extraSpeed = 2.0f;
  static constexpr float c_runRate = 1.3f;
  static constexpr float c_stuckDistanceSquared = 0.5f;
  static constexpr float c_stuckTime = 5.0f;

  explicit gmSidekickStateFollow(gmSidekickData& data);
  float GetStuckTimer() const { return m_stuckTimer; }

 protected:
  void DoUpdate(gmSidekickData& data, float dt) override;
  void DoPostUpdate(gmSidekickData& data, float dt) override;
  void DoStart(gmSidekickData& data) override;

 private:
  hiState* m_runAnim = nullptr;
  mlVector3D m_lastPosition = mlVector3DZero;
  float m_stuckTimer = 0.0f;
};
