/*
 * Fills a key-to-text map from a text file and gives the process one default table for lookups.
 * Loading opens a stream, wraps it in a serialiser and runs the same block routine that also
 * writes a table; each pair read goes in through Insert. The default is the table a caller has
 * set, or the built-in empty one until then.
 */
#include "files/ST_StringTable.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"

namespace parlix::stringtable {

StringTable Default_StringTable;
StringTable* s_pUserDefault_StringTable = nullptr;

// The block type of a table file.
static const char* const c_stringTableBlock = "StringTable";

StringTable& GetDefaultStringTable() {
  return s_pUserDefault_StringTable != nullptr ? *s_pUserDefault_StringTable : Default_StringTable;
}

void SetDefaultStringTable(StringTable& table) {
  s_pUserDefault_StringTable = &table;
}

bool StringTable::SerialiseFromFilename(const char* path) {
  // A null path becomes an empty name, so the stream is not built from null.
  pkTextFileInputStream stream(path != nullptr ? path : "");
  if (!stream.Good()) {
    return false;
  }
  pkSerialiser serialiser(stream);
  return Serialise(serialiser);
}

bool StringTable::Serialise(pkSerialiser& serialiser) {
  serialiser.BeginBlock(c_stringTableBlock, nullptr);
  if (serialiser.Input()) {
    while (serialiser.Good() && !serialiser.BlockEnded()) {
      qorString key;
      qorString text;
      serialiser.StringData(key);
      serialiser.StringData(text);
      serialiser.TextNewLine();
      if (!serialiser.Good()) {
        break;
      }
      // A key that appears twice in the file keeps its first text, since Insert leaves a key
      // already held alone.
      Insert(key, qorStringConvertNarrowToLocale(text));
    }
    if (!serialiser.Good()) {
      // A damaged table keeps what it read up to the damage.
      return false;
    }
  } else {
    for (auto& entry : m_entries) {
      // Map keys are const and StringData takes a modifiable string, so the key is written from a
      // copy.
      qorString key = entry.first;
      serialiser.StringData(key);
      serialiser.StringData(entry.second.m_text);
      serialiser.TextNewLine();
    }
  }
  serialiser.EndBlock(c_stringTableBlock);
  return serialiser.Good();
}

const StringTable_Entry* StringTable::Find(const qorString& key) const {
  auto it = m_entries.find(key);
  return it != m_entries.end() ? &it->second : nullptr;
}

bool StringTable::Insert(const qorString& key, const qorString& text) {
  return m_entries.emplace(key, StringTable_Entry{text}).second;
}

}  // namespace parlix::stringtable

qorString qorStringConvertNarrowToLocale(const qorString& text) {
  return text;
}
