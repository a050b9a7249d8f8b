/*
 * Looks up values by name through the map and names by value through a linear scan, leaving the
 * output untouched on failure.
 */
#include "foundation/input/IL_SymbolicMapping.h"

bool ilSymbolicMapping::Find(const qorString& name, unsigned& value) const {
  auto it = m_table.find(name);
  if (it == m_table.end()) return false;
  value = it->second;
  return true;
}

bool ilSymbolicMapping::FindName(unsigned value, qorString& name) const {
  for (const auto& entry : m_table) {
    if (entry.second == value) {
      name = entry.first;
      return true;
    }
  }
  return false;
}
