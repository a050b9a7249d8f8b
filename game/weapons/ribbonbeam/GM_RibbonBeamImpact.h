// A flash where a ribbon beam touches something, playing for the length of its effect; only its position is
// written. The energy blast's impact flash is all it is.
#pragma once
#include "game/weapons/energyblast/GM_EnergyBlastImpact.h"

class gmRibbonBeamImpact : public gmEnergyBlastImpact {
 public:
  using gmEnergyBlastImpact::gmEnergyBlastImpact;
};
