// A pillar: a destructible building of the medium material whose own answer to what can damage it is
// narrower (the damage path does not ask it).
#pragma once
#include "game/world/GM_IncidentalObjectBuilding.h"

class gmIncidentalObjectPillar : public gmIncidentalObjectBuilding {
 public:
  using gmIncidentalObjectBuilding::gmIncidentalObjectBuilding;

  // Hit types 64 and 128; hit types 2 and 4 from weapons 0, 4, 5 and 7; other hits from the blast weapons.
  bool CanDamageBuilding(const gmDamageDetails& details) const override;
};
