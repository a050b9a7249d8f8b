// The localised texts of one language by key, loaded from a "~StringTable" text file; plus the process-wide
// default table that display strings are built from.
#pragma once
#include "files/ST_StringTableEntry.h"
#include "foundation/support/QOR_String.h"

#include <map>

class pkSerialiser;

namespace parlix::stringtable {

class StringTable {
 public:
  // Loads a table file (through the zip archives and the disk); false when it cannot be opened or does not
  // read completely. Keys already held keep their texts.
  bool SerialiseFromFilename(const char* path);
  // Reads or writes the "StringTable" block; false when reading left the stream bad.
  bool Serialise(pkSerialiser& serialiser);

  // The entry of a key, or null.
  const StringTable_Entry* Find(const qorString& key) const;
  // Adds a key that is not there yet; an existing key keeps its text.
  bool Insert(const qorString& key, const qorString& text);
  int GetCount() const { return static_cast<int>(m_entries.size()); }

 private:
  std::map<qorString, StringTable_Entry> m_entries;
};

// The built-in empty table, the default until another is set.
extern StringTable Default_StringTable;
extern StringTable* s_pUserDefault_StringTable;

StringTable& GetDefaultStringTable();
// The caller keeps owning the table and must not let the default outlive it.
void SetDefaultStringTable(StringTable& table);

}  // namespace parlix::stringtable

// A copy of the text: the place for a later character-set conversion.
qorString qorStringConvertNarrowToLocale(const qorString& text);
