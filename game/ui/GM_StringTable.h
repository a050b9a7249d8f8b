// The game's string table: loads the localised text file of a language into the default string table.
// Stand-in: loads "Strings/English.txt" whatever the table asked for.
#pragma once
#include "files/ST_StringTable.h"

class gmStringTable {
 public:
  static const char* const c_englishFile;

  // Loads the file; a file that does not load leaves the default table empty, with a debug line.
  explicit gmStringTable(int table);
  ~gmStringTable();
  gmStringTable(const gmStringTable&) = delete;
  gmStringTable& operator=(const gmStringTable&) = delete;

  bool IsLoaded() const { return m_loaded; }
  const parlix::stringtable::StringTable& GetTable() const { return m_table; }

 private:
  parlix::stringtable::StringTable m_table;
  bool m_loaded = false;
};
