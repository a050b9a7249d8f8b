// The last 20 creature deaths, so that the AI can tell how fast the player is killing: how many died
// lately, and a factor that grows with recent kills. Times are creature game times.
#pragma once
#include <cstdint>

class gmCreatureMorgue {
 public:
  static constexpr int c_recordCount = 20;

  gmCreatureMorgue();

  // A death of that type now; the oldest record is overwritten once 20 are kept.
  void Add(std::uint64_t creatureType);
  // Deaths later than `window` seconds ago (a death at time 0 never counts).
  int GetDeathCount(float window) const;
  // 1.0 without deaths; each recorded death multiplies by 1 + sqrt(1 / (0.2 + its age)).
  float GetBrawnikFactor() const;

  static gmCreatureMorgue* s_instance;

 private:
  struct Record {
    std::uint64_t type;
    float time;
  };
  Record m_records[c_recordCount];
  int m_next;
};
