/*
 * Guards for the spline readers, which report bad data with file name and position. The nesting
 * guard counts live objects in one shared counter.
 */
#include "animation/AN_SplineReading.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"

namespace {
int s_nestingDepth = 0;
}

void anSplineCheckKeyCount(pkSerialiser& s, int count) {
  if (count < 0) qorFatalBadData(s.FileName().c_str(), s.Tell(), "spline keyFrameCount is negative");
}

void anSplineCheckKeyItem(pkSerialiser& s) {
  if (s.BlockEnded()) qorFatalBadData(s.FileName().c_str(), s.Tell(), "spline holds fewer keys than keyFrameCount");
}

anSplineNesting::anSplineNesting(pkSerialiser& s) {
  if (++s_nestingDepth > kMaximumDepth) {
    // If the report leaves by an exception, the destructor will not run, so the count is undone
    // first.
    --s_nestingDepth;
    qorFatalBadData(s.FileName().c_str(), s.Tell(), "spline blocks nested too deep");
  }
}

anSplineNesting::~anSplineNesting() {
  --s_nestingDepth;
}
