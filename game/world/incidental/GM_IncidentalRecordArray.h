// The incidental scene's plain records, held in blocks that never move: reserving adds a block for the slots
// asked for, so a record keeps its address while it lives (static collision entities point at its transform).
// Header-only.
#pragma once
#include "game/world/incidental/GM_IncidentalObject.h"

#include <memory>
#include <vector>

class gmIncidentalRecordArray {
 public:
  int Count() const { return static_cast<int>(m_used); }
  int Capacity() const { return static_cast<int>(m_slots.size()); }
  // Null outside 0..Count()-1.
  gmIncidentalObject* At(int i) const {
    return i >= 0 && i < Count() ? m_slots[static_cast<std::size_t>(i)] : nullptr;
  }
  // Makes room for `n` records in all; never shrinks.
  void Allocate(int n) {
    if (n > Capacity()) AddBlock(static_cast<std::size_t>(n - Capacity()));
  }
  // A default record appended; when full, room for the larger of twice the count and the count plus 8.
  gmIncidentalObject* Add() {
    if (m_used == m_slots.size()) Allocate(std::max(2 * Count(), Count() + 8));
    return AddNoAllocation();
  }
  // Null when full.
  gmIncidentalObject* AddNoAllocation() {
    if (m_used == m_slots.size()) return nullptr;
    gmIncidentalObject* record = m_slots[m_used++];
    *record = gmIncidentalObject();
    return record;
  }

 private:
  void AddBlock(std::size_t n) {
    m_blocks.push_back(std::make_unique<gmIncidentalObject[]>(n));
    gmIncidentalObject* block = m_blocks.back().get();
    for (std::size_t i = 0; i < n; ++i) m_slots.push_back(block + i);
  }

  std::vector<std::unique_ptr<gmIncidentalObject[]>> m_blocks;
  std::vector<gmIncidentalObject*> m_slots;
  std::size_t m_used = 0;
};
