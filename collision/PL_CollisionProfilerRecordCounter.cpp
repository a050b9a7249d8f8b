/*
 * Keeps one count per frame and folds it into a total, a maximum and a number of frames, with
 * persistent counters carrying their count across frames and resets.
 */
#include "collision/PL_CollisionProfilerRecordCounter.h"

plCollisionProfilerRecordCounter::plCollisionProfilerRecordCounter(const char* recordName, bool keep)
    : current(0), total(0), maximum(0), frames(0), persistent(keep), name(recordName) {}

void plCollisionProfilerRecordCounter::BeginFrame() {
  if (!persistent) current = 0;
}

void plCollisionProfilerRecordCounter::EndFrame() {
  ++frames;
  total += current;
  // Frames of 3, 7 and 5 leave a maximum of 7 and a total of 15.
  if (!(current < maximum)) maximum = current;
}

void plCollisionProfilerRecordCounter::Reset() {
  if (!persistent) current = 0;
  total = 0;
  maximum = 0;
  frames = 0;
}
