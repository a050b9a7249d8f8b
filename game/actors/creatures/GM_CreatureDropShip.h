// The drop ship that brings soldiers into the level.
// Stand-in: a creature of its type bits and its placement's "InheritMomentum" (whether the soldiers it lets go
// carry its way into their fall) only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureDropShip : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x200000ull;

  explicit gmCreatureDropShip(const dbObject* object);

  // The body's place (its actor's, the creature's own without one).
  mlVector3D GetBodyPosition() const { return GetPosition(); }
  mlQuaternion GetBodyOrientation() const { return GetOrientation(); }
  bool InheritsMomentum() const { return m_inheritMomentum; }
  void SetInheritMomentum(bool inherit) { m_inheritMomentum = inherit; }

 private:
  bool m_inheritMomentum = false;
};
