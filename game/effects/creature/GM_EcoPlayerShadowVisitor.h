// Asks the vegetation whether the player stands in a tree's shade: an object shades it when the player's
// query centre lies within ten times the object's type shadow size of it.
#pragma once
#include "game/environment/eco/ECO_Visitor.h"

class mlxSphere;

class gmEcoPlayerShadowVisitor : public ecoVisitor {
 public:
  bool Visit(const mlVector3D& position, int typeIndex, float scale) override;
  ~gmEcoPlayerShadowVisitor() override = default;

  // How many shadow sizes a tree's shade reaches.
  static constexpr float c_shadowReach = 10.0f;

  static bool s_isInShadow;
  // The query sphere (centre and radius) while a query runs.
  static const mlxSphere* s_playerSphere;
};
