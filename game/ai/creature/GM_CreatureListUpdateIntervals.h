// When each of the nine kinds of work last ran for one member of a creature list (creature game times).
#pragma once

class gmCreatureListUpdateIntervals {
 public:
  static constexpr int c_slotCount = 9;
  float times[c_slotCount] = {};
};
