// The sidekick docked on the player's robot: the player back at full speed, the world settling at 0.3 of it,
// the link's filter on, for as long as the meta game keeps the sidekick connected.
#pragma once
#include "game/player/sidekick/GM_SidekickState.h"

class gmSidekickStateFusebond : public gmSidekickState {
 public:
  static constexpr float c_settleTime = 0.4f;
  static constexpr float c_worldScale = 0.3f;

  float GetLinkTime() const { return m_linkTime; }

 protected:
  void DoUpdate(gmSidekickData& data, float dt) override;
  void DoStart(gmSidekickData& data) override;
  void DoStop(gmSidekickData& data) override;

 private:
  float m_linkTime = 0.0f;
};
