/*
 * Loads the text file into its own table and makes that the default only when the load succeeds.
 */
#include "game/ui/GM_StringTable.h"

#include "foundation/support/QOR_DebugOutput.h"

const char* const gmStringTable::c_englishFile = "Strings/English.txt";

gmStringTable::gmStringTable(int) {
  m_loaded = m_table.SerialiseFromFilename(c_englishFile);
  if (!m_loaded) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("String table \"%s\" did not load: the texts stay empty\n", c_englishFile));
    return;
  }
  parlix::stringtable::SetDefaultStringTable(m_table);
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("String table \"%s\": %d keys\n", c_englishFile, m_table.GetCount()));
}

gmStringTable::~gmStringTable() {
  // The default refers to this object's member, so it must be replaced before the member dies, but
  // not if another table has taken over.
  if (&parlix::stringtable::GetDefaultStringTable() == &m_table) {
    parlix::stringtable::SetDefaultStringTable(parlix::stringtable::Default_StringTable);
  }
}
