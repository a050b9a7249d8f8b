// The robot parked by a cut scene: no collision and no movement until another state is set.
#pragma once
#include "game/player/states/GM_MorphonState.h"

class gmMorphonStateSuspended : public gmMorphonState {
 public:
  static constexpr const char* c_name = "Suspended";

  explicit gmMorphonStateSuspended(gmMorphonData* data);

 protected:
  void DoUpdate(gmMorphonData&, float) override {}
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
};
