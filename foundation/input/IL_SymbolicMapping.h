// A table from names to unsigned values: button and axis names to flags and ids in a configuration, type
// names to peripheral types, and the game's readable names for its command flags.
#pragma once
#include "foundation/support/QOR_String.h"

#include <map>

class ilSymbolicMapping {
 public:
  using Table = std::map<qorString, unsigned>;

  // Adds the name, or replaces its value.
  void insert(const qorString& name, unsigned value) { m_table[name] = value; }
  // The value of `name` into `value`; false when the name is not there.
  bool Find(const qorString& name, unsigned& value) const;
  // The first name, in name order, whose value is `value`; false when none has it.
  bool FindName(unsigned value, qorString& name) const;

  bool empty() const { return m_table.empty(); }
  std::size_t size() const { return m_table.size(); }
  // In ascending name order.
  Table::const_iterator begin() const { return m_table.begin(); }
  Table::const_iterator end() const { return m_table.end(); }

 private:
  Table m_table;
};
