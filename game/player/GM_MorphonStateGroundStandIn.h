// The robot's idle state until its own ground movement is built: it walks along the shaped move stick (turned by
// the player's camera) at the character's "MaxWalkSpeed", turned the way it walks, its feet on the ground the
// 3 × 3 probe finds under it: under its centre where the middle probe touches, else the probe's combined ground.
#pragma once
#include "game/player/GM_MorphonState.h"

class gmMorphonStateGroundStandIn : public gmMorphonState {
 public:
  static constexpr int c_centreProbe = 4;
  gmMorphonStateGroundStandIn(const char* name, gmMorphonData* data) : gmMorphonState(name, data) {}

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  // Moves the actor: turned, carried by the frame's velocity and stood on the probe's ground.
  void DoPostUpdate(gmMorphonData& data, float dt) override;
};
