// The robot's idle state until its own ground movement is built: it walks along the shaped move stick (turned by
// the player's camera) at the character's "MaxWalkSpeed", turned the way it walks, its feet on the first surface
// under its centre (no higher than a step above them), else on the ground the 3 × 3 probe found.
#pragma once
#include "game/player/GM_MorphonState.h"

class gmMorphonStateGroundStandIn : public gmMorphonState {
 public:
  // It steps up this high; it looks this far down.
  static constexpr float c_stepHeight = 0.5f;
  static constexpr float c_reach = 300.0f;
  gmMorphonStateGroundStandIn(const char* name, gmMorphonData* data) : gmMorphonState(name, data) {}

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  // Moves the actor: turned, carried by the frame's velocity and stood on the probe's ground.
  void DoPostUpdate(gmMorphonData& data, float dt) override;
};
