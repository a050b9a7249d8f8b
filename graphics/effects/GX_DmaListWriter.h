// Appends quadwords of four 32-bit words to a DMA list in place.
#pragma once
#include <cstdint>

class DmaListWriter {
 public:
  explicit DmaListWriter(std::uint32_t* start) : m_position(start), m_start(start) {}

  void PushBack(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m_position[0] = a;
    m_position[1] = b;
    m_position[2] = c;
    m_position[3] = d;
    m_position += 4;
  }
  int GetWordCount() const { return static_cast<int>(m_position - m_start); }

 private:
  std::uint32_t* m_position;
  std::uint32_t* m_start;
};
