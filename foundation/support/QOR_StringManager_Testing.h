// The string manager's test entry points: which store a block came from, and how far the arrays were used.
// Kept out of the door: only tests call them.
#pragma once
#include "foundation/support/QOR_StringManager.h"

struct qorStringManagerTesting {
  enum Source {
    Source_Heap = 0,
    Source_Array16 = 1,
    Source_Array32 = 2,
    Source_Array64 = 3,
    Source_GeneralArea = 4,
  };
  static Source GetSource(const qorStringManager& manager, const void* pointer);
  // Blocks ever handed out from one of the arrays (`blockSize` 16, 32 or 64; 0 for any other size).
  static unsigned GetHighWaterCount(const qorStringManager& manager, unsigned blockSize);
};
