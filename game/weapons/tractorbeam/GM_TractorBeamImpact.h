// Where a tractor beam touches: its impact effect plays for the effect's life and the impact goes back to its
// pool. The effect may be null (no impact visual).
#pragma once
#include "game/weapons/energyblast/GM_EnergyBlastImpact.h"

class gmTractorBeamImpact : public gmEnergyBlastImpact {
 public:
  using gmEnergyBlastImpact::gmEnergyBlastImpact;
};
