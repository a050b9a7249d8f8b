/*
 * Folds the current value of each of the two sets into its frame count, total, extremes and
 * average, once per EndFrame call.
 */
#include "collision/PL_CollisionProfilerRecordTimer.h"

std::vector<plCollisionProfilerRecordTimer*> plCollisionProfilerRecordTimer::s_timerStack;

plCollisionProfilerRecordTimer::plCollisionProfilerRecordTimer(const char* recordName) : name(recordName) {
  Reset();
}

void plCollisionProfilerRecordTimer::Reset() {
  for (Statistics& s : sets) s = Statistics{};
}

void plCollisionProfilerRecordTimer::EndFrame() {
  for (Statistics& s : sets) {
    ++s.frames;
    s.total += s.current;
    if (s.current < s.minimum) s.minimum = s.current;
    if (s.current > s.maximum) s.maximum = s.current;
    // The count was raised above, so the divisor is at least 1.
    s.average = s.total / static_cast<float>(s.frames);
  }
}
