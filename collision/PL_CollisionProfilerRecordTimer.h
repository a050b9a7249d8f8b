// One named timer of the collision profiler: the time of this frame and its statistics since the last
// reset, kept twice (two measuring sets).
#pragma once
#include "foundation/support/QOR_String.h"

#include <vector>

class plCollisionProfilerRecordTimer {
 public:
  // The value of this frame and its totals, extremes and average over the frames since the last reset.
  struct Statistics {
    float current;
    float minimum;
    float maximum;
    float average;
    float total;
    int frames;
  };

  // Every statistic zero.
  explicit plCollisionProfilerRecordTimer(const char* recordName);

  // Folds this frame's values into the statistics.
  void EndFrame();
  // Both sets to zero.
  void Reset();

  qorString name;
  Statistics sets[2];

  // The timers running now, innermost last; empty at start.
  static std::vector<plCollisionProfilerRecordTimer*> s_timerStack;
};
