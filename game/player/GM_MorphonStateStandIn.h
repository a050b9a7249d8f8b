// A movement state or motion shader whose own behaviour is not built yet: it starts, stops and passes the
// frame like any other and does nothing in it.
#pragma once
#include "game/player/GM_MorphonState.h"

class gmMorphonStateStandIn : public gmMorphonState {
 public:
  gmMorphonStateStandIn(const char* name, gmMorphonData* data) : gmMorphonState(name, data) {}

 protected:
  void DoUpdate(gmMorphonData&, float) override {}
};
