// The sidekick's jump to the player's side: 4 units from the player on the side it came from, on the
// ground there, then Idle.
#pragma once
#include "game/player/sidekick/GM_SidekickState.h"

class gmSidekickStateTeleport : public gmSidekickState {
 public:
  static constexpr float c_distance = 4.0f;

 protected:
  void DoUpdate(gmSidekickData& data, float dt) override;
};
