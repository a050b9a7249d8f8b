// A drop ship for the drop tests, without data: the test moves it, and its velocity follows from its moves.
// Header-only.
#pragma once
#include "game/enemies/dropship/GM_CreatureDropShip.h"

namespace tsMovingShip {

class Ship : public gmCreatureDropShip {
 public:
  Ship() : gmCreatureDropShip(nullptr) {}
  mlVector3D GetPosition() const override { return at; }
  // Moves it by v over a second, so that its velocity is v.
  void Fly(const mlVector3D& v) {
    UpdateVelocity(1.0f);
    at = at + v;
    UpdateVelocity(1.0f);
  }
  mlVector3D at = mlVector3D(0, 0, 60);
};

}  // namespace tsMovingShip
