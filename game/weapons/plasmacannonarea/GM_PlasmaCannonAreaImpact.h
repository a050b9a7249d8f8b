// The boss plasma cannon's blast where its beam struck, for as long as the impact effect's longest component
// plays.
#pragma once
#include "game/weapons/energyblast/GM_EnergyBlastImpact.h"

class gmPlasmaCannonAreaImpact : public gmEnergyBlastImpact {
 public:
  using gmEnergyBlastImpact::gmEnergyBlastImpact;
};
