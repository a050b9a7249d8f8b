// What node reading shares between the node blocks and the scene stream connection that drives them: the
// class name of the last block no node was made for, and whether a connection is reading node by node.
#pragma once
#include "foundation/support/QOR_String.h"

struct gxSceneNodeSerialisationState {
  static qorString classNameForLastUnsupportedNode;
  // While set, a node reads only its own data and leaves its children and its block end to the connection.
  static bool isSceneStreamConnectionInProgress;
};
