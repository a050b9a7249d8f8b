// The table of bytes an animation object holds, by memory type: what memory reports print and what the
// spline reduction compares when it looks for a cheaper spline.
#pragma once

// Memory types 0 to 15 (1 strings, 4 spline objects, 6 sources, 8 controllers, 11 channel pointer arrays,
// 13 channel instances, 14 key data).
using anMemoryType = int;
// Bit mask over the types: 1 = types 0-3, 2 = types 4-8, 4 = types 9-13, 8 = types 14-15.
using anMemoryTypeGroup = unsigned int;

class anMemoryCost {
 public:
  static constexpr int kTypeCount = 16;

  anMemoryCost() = default;
  explicit anMemoryCost(int) {}

  void AddCost(anMemoryType type, int bytes) { m_cost[type] += bytes; }
  void AddStringCost(anMemoryType type, int length, int capacity) {
    m_cost[type] += capacity;
    m_use[type] += length;
  }
  anMemoryCost& operator+=(const anMemoryCost& other) {
    for (int i = 0; i < kTypeCount; ++i) {
      m_cost[i] += other.m_cost[i];
      m_use[i] += other.m_use[i];
    }
    return *this;
  }
  int GetCost(anMemoryType type) const { return m_cost[type]; }
  int GetUse(anMemoryType type) const { return m_use[type]; }
  int GetGroupCost(anMemoryTypeGroup groups) const {
    int total = 0;
    for (int i = 0; i < kTypeCount; ++i) {
      if (groups & GroupOf(i)) total += m_cost[i];
    }
    return total;
  }
  int GetTotalCost() const { return GetGroupCost(0xFFFF); }

 private:
  static constexpr anMemoryTypeGroup GroupOf(int type) {
    return type <= 3 ? 1u : type <= 8 ? 2u : type <= 13 ? 4u : 8u;
  }

  int m_cost[kTypeCount] = {};
  int m_use[kTypeCount] = {};
};

inline const anMemoryCost anMemoryCostZero;
