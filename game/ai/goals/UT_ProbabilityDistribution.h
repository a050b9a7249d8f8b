// A small weighted table of values from which a random fraction picks one: each value's share of the summed
// weights is its chance. The melee, flee and sergeant goals keep their choices in such tables.
#pragma once
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"

#include <memory>

template <typename T>
class utProbabilityDistribution {
 public:
  struct Entry {
    T value{};
    float weight = 0.0f;
  };

  explicit utProbabilityDistribution(int capacity)
      : m_entries(std::make_unique<Entry[]>(capacity > 0 ? capacity : 1)), m_capacity(capacity) {}

  // Adds the weight to the value's entry, or appends one; a full table is fatal, even for a value it holds.
  void AddValue(T value, float weight) {
    if (m_count == m_capacity) {
      qorPlatformOutputDebugString("utProbabilityDistribution: AddValue on a full table\n");
      qorFatalErrorMinimal();
    }
    m_totalWeight += weight;
    for (int i = 0; i < m_count; ++i) {
      if (m_entries[i].value == value) {
        m_entries[i].weight += weight;
        return;
      }
    }
    m_entries[m_count].value = value;
    m_entries[m_count].weight = weight;
    ++m_count;
  }

  // The first entry, in the order of adding, at which the running share reaches r: its value is written and
  // true returned. When rounding leaves every running share below r (or the table is empty), false, and
  // `out` keeps the caller's default.
  bool GetValue(float r, T& out) const {
    float sum = 0.0f;
    for (int i = 0; i < m_count; ++i) {
      sum += m_entries[i].weight / m_totalWeight;
      if (!(sum < r)) {
        out = m_entries[i].value;
        return true;
      }
    }
    return false;
  }

  // GetValue, but where rounding leaves r above every running share the last entry of non-zero weight is
  // taken, so that a caller without a default of its own always has a choice; false only for a table
  // without weight.
  bool GetValueOrLastWeighted(float r, T& out) const {
    if (GetValue(r, out)) return true;
    for (int i = m_count - 1; i >= 0; --i) {
      if (m_entries[i].weight > 0.0f) {
        out = m_entries[i].value;
        return true;
      }
    }
    return false;
  }

  // Where r lies within the value's share, 0 to 1; 0 when the share is empty. A value without an entry has
  // its share from the summed weights to -1.
  float Renormalise(float r, T value) const {
    float lo = 0.0f;
    float hi = -1.0f;
    for (int i = 0; i < m_count; ++i) {
      if (m_entries[i].value == value) {
        hi = lo + m_entries[i].weight;
        break;
      }
      lo += m_entries[i].weight;
    }
    lo /= m_totalWeight;
    hi /= m_totalWeight;
    if (lo == hi) return 0.0f;
    return (r - lo) / (hi - lo);
  }

  int GetCount() const { return m_count; }
  int GetCapacity() const { return m_capacity; }
  float GetTotalWeight() const { return m_totalWeight; }
  const Entry& GetEntry(int i) const { return m_entries[i]; }

 private:
  std::unique_ptr<Entry[]> m_entries;
  int m_count = 0;
  int m_capacity;
  float m_totalWeight = 0.0f;
};
