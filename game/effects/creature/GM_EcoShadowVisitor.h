// Asks the vegetation whether a creature stands in a tree's shade: the first vegetation object the query
// visits decides, shading when its type casts a shadow at all.
#pragma once
#include "game/environment/eco/ECO_Visitor.h"

class gmEcoShadowVisitor : public ecoVisitor {
 public:
  bool Visit(const mlVector3D& position, int typeIndex, float scale) override;
  ~gmEcoShadowVisitor() override = default;

  // Clears both flags before a query; the result is s_isInShadow afterwards.
  static void Begin();

  static bool s_isInShadow;
  // Set by the first visit: the query goes on over the others, which change nothing.
  static bool s_decided;
};
