// The boss energy cannon's blast where its shot struck, for as long as the impact effect's longest component
// plays.
#pragma once
#include "game/weapons/energyblast/GM_EnergyBlastImpact.h"

class gmEnergyBlastAreaImpact : public gmEnergyBlastImpact {
 public:
  using gmEnergyBlastImpact::gmEnergyBlastImpact;
};
