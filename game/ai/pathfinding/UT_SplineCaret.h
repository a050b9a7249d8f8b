// A follower's place on a smoothed path: which curve, how far along it (t runs from 1 at the curve's start
// end to 0 at its destination end) and whether the last move reached the path's end.
#pragma once

class utSmoothedPath;

class utSplineCaret {
 public:
  // The start of the path: the last curve at t = 1.
  void Reset(const utSmoothedPath& path);

  int curveIndex = 0;
  bool atEnd = false;
  float t = 1.0f;
};
