// A state of the sidekick without behaviour: it stands still while in it. Nothing enters it.
#pragma once
#include "game/player/sidekick/GM_SidekickState.h"

class gmSidekickStateTransformToVehicle : public gmSidekickState {
 protected:
  void DoUpdate(gmSidekickData&, float) override {}
};
