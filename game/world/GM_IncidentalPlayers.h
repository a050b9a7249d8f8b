// The players' creatures as the world objects meet them: the first strictly within a squared distance of a
// point, walking the players from the first.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmMorphonCreature;

class gmIncidentalPlayers {
 public:
  // Null when no player's creature is strictly closer than the squared distance (or there is no player).
  static gmMorphonCreature* FirstWithin(const mlVector3D& point, float distanceSquared);
  // Calls `visit` with every player's creature strictly within the squared distance, in player order.
  template <typename Visit>
  static void ForEachWithin(const mlVector3D& point, float distanceSquared, Visit visit);
  // The first player's creature, or null.
  static gmMorphonCreature* First();

 private:
  static bool Within(const gmMorphonCreature& creature, const mlVector3D& point, float distanceSquared);
  static gmMorphonCreature* NextCreature(bool first);
};

template <typename Visit>
void gmIncidentalPlayers::ForEachWithin(const mlVector3D& point, float distanceSquared, Visit visit) {
  for (gmMorphonCreature* c = NextCreature(true); c != nullptr; c = NextCreature(false))
    if (Within(*c, point, distanceSquared)) visit(*c);
}
