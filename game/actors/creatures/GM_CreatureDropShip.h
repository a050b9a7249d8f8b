// The drop ship that brings soldiers into the level.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureDropShip : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x200000ull;

  explicit gmCreatureDropShip(const dbObject* object);

  // The body's place (its actor's, the creature's own without one).
  mlVector3D GetBodyPosition() const { return GetPosition(); }
  mlQuaternion GetBodyOrientation() const { return GetOrientation(); }
};
