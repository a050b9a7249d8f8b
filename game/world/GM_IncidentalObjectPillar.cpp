/*
 * Judges a hit by its type first and its weapon second, with a separate weapon list for each path.
 */
#include "game/world/GM_IncidentalObjectPillar.h"

#include "game/actors/GM_DamageDetails.h"

bool gmIncidentalObjectPillar::CanDamageBuilding(const gmDamageDetails& details) const {
  const int weapon = details.weaponType;
  switch (details.hitType) {
    case 64:
    case 128:
      return true;
    case 2:
    case 4:
      // Returns without trying the blast list, so weapon 2 with hit type 2 is refused.
      return weapon == 0 || weapon == 4 || weapon == 5 || weapon == 7;
    default:
      break;
  }
  static constexpr int kBlasts[] = {2, 5, 6, 7, 8, 13, 15, 17, 18, 19, 20, 26, 40, 41, 42, 45, 47, 50};
  for (const int w : kBlasts)
    if (w == weapon) return true;
  return false;
}
