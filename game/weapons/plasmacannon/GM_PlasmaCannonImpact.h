// A plasma beam's flash where it struck, for as long as the impact effect's longest component plays.
#pragma once
#include "game/weapons/energyblast/GM_EnergyBlastImpact.h"

class gmPlasmaCannonImpact : public gmEnergyBlastImpact {
 public:
  using gmEnergyBlastImpact::gmEnergyBlastImpact;
};
