// An electric arc's flash where its beam touches something, turned to the surface, for as long as the impact
// effect's longest component plays.
#pragma once
#include "game/weapons/energyblast/GM_EnergyBlastImpact.h"

class gmElectricArcImpact : public gmEnergyBlastImpact {
 public:
  using gmEnergyBlastImpact::gmEnergyBlastImpact;
};
