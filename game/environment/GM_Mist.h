// The level's low mist: one instance while a level has one (none otherwise). Least form: its packed colour is
// kept; the mist itself is not drawn yet.
#pragma once
#include <cstdint>

class gmMist {
 public:
  gmMist();
  ~gmMist();
  gmMist(const gmMist&) = delete;
  gmMist& operator=(const gmMist&) = delete;

  static gmMist* GetInstance() { return s_instance; }
  std::uint32_t GetColor() const { return m_colour; }
  void SetColor(std::uint32_t colour) { m_colour = colour; }

 private:
  std::uint32_t m_colour = 0xFF808080u;
  static gmMist* s_instance;
};
