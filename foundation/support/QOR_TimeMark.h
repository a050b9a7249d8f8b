// Elapsed time since a point: the low 32 bits of the extended cycle count when the mark was set.
#pragma once
#include <cstdint>

class qorTimeMark {
 public:
  qorTimeMark();
  void Set();
  // Microseconds since the mark, counting 295 cycles each; good for about 14.6 seconds.
  unsigned MicrosPast() const;
  float SecondsPast() const;

 private:
  std::uint32_t m_mark;
};
