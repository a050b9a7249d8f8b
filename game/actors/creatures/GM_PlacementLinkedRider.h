// A rider placed with a seat creature in the level data: the creature and the state its link starts in.
#pragma once

class gmCreatureBase;

struct gmPlacementLinkedRider {
  static constexpr int c_defaultState = 3;
  gmCreatureBase* creature = nullptr;
  int state = c_defaultState;
};
