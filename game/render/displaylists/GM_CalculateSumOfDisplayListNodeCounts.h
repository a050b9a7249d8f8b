// The entries held by the display lists of the current scene traversal (0 outside a traversal).
#pragma once

int gmCalculateSumOfDisplayListNodeCounts();
