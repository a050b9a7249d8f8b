// Checks shared by the spline readers: a key count read from a file must be usable before any key array is
// made for it, and nested spline blocks may not go deeper than a fixed bound.
#pragma once

class pkSerialiser;

// Stops with the bad-data report on a negative key count.
void anSplineCheckKeyCount(pkSerialiser& s, int count);
// Called before each stored key item is read: stops with the bad-data report when the block has ended (more
// keys announced than it holds).
void anSplineCheckKeyItem(pkSerialiser& s);
// Counts the nested spline blocks being read; stops with the bad-data report past the bound.
class anSplineNesting {
 public:
  explicit anSplineNesting(pkSerialiser& s);
  ~anSplineNesting();
  anSplineNesting(const anSplineNesting&) = delete;
  anSplineNesting& operator=(const anSplineNesting&) = delete;

  static constexpr int kMaximumDepth = 16;
};
