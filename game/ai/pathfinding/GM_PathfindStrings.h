// The names the pathfinder file uses for its blocks and labels.
#pragma once
#include "foundation/support/QOR_String.h"

class gmPathfindStrings {
 public:
  static const qorString c_sectorBlock;
  static const qorString c_portalBlock;
  static const qorString c_eventListenerBlock;
  static const qorString c_portalTypeNormal;
  static const qorString c_portalTypeJump;
  static const qorString c_portalTypeNonAligned;
  static const qorString c_str_SectorOne;
  static const qorString c_str_SectorTwo;
};
