// The melee state (7) until its own is built: it hands straight back to Idle.
#pragma once
#include "game/player/GM_MorphonStateAim.h"

class gmMorphonStateMeleeStandIn : public gmMorphonStateAim {
 public:
  explicit gmMorphonStateMeleeStandIn(gmMorphonData* data) : gmMorphonStateAim("Idle", data) {}

 protected:
  void DoUpdate(gmMorphonData& data, float) override { ChangeState(data, 0); }
  void DoPostUpdate(gmMorphonData&, float) override {}
};
