// The root of the creature tree: a creature of its own type, active from the start, that does nothing.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureDummyTreeNode : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x200ull;

  gmCreatureDummyTreeNode();
  ~gmCreatureDummyTreeNode() override;
};
