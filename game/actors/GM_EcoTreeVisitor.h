// Visits the ecosystem's objects near a point for the tree test: it notes that a tree is near and how high
// the last one visited reaches, in two statics that the test then reads.
#pragma once
#include "game/environment/eco/ECO_Visitor.h"

class gmEcoTreeVisitor : public ecoVisitor {
 public:
  bool Visit(const mlVector3D& position, int typeIndex, float scale) override;
  ~gmEcoTreeVisitor() override = default;

  static bool s_isNearTree;
  static float s_highestTreePoint;
};
