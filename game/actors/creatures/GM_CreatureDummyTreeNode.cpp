/*
 * Builds a creature without placement data and makes it active at once.
 */
#include "game/actors/creatures/GM_CreatureDummyTreeNode.h"

gmCreatureDummyTreeNode::gmCreatureDummyTreeNode() : gmCreatureBase(nullptr, c_creatureType) {
  SetStatus(Status_Active);
}

gmCreatureDummyTreeNode::~gmCreatureDummyTreeNode() = default;
