// One named counter of the collision profiler: the count of this frame, its total and maximum since the
// last reset. A kept counter is a level (things that exist) and is not cleared when a frame starts.
#pragma once
#include "foundation/support/QOR_String.h"

class plCollisionProfilerRecordCounter {
 public:
  // All numbers zero.
  plCollisionProfilerRecordCounter(const char* recordName, bool keep);

  // Clears the current value unless the counter is kept.
  void BeginFrame();
  void EndFrame();
  // The current value unless kept, and total, maximum and frames, to zero.
  void Reset();

  int current;
  int total;
  int maximum;
  int frames;
  bool persistent;
  qorString name;
};
