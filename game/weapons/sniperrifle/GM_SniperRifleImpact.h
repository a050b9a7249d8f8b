// Where a sniper shot struck: the impact effect at the spot for the effect's length, then back to the pool.
// Two shots at one spot make two flashes.
#pragma once
#include "game/weapons/energyblast/GM_EnergyBlastImpact.h"

class gmSniperRifleImpact : public gmEnergyBlastImpact {
 public:
  using gmEnergyBlastImpact::gmEnergyBlastImpact;
};
