/*
 * Picks the display text once, on construction, and keeps its own copy, so later changes to the
 * table do not show.
 */
#include "files/ST_StringTableString.h"

#include "files/ST_StringTable.h"

namespace parlix::stringtable {

bool StringTable_String::m_bTestMode = false;
bool StringTable_String::m_bMissingStringsUseKey = true;

StringTable_String::StringTable_String(const qorString& key, const StringTable& table) {
  if (const StringTable_Entry* entry = table.Find(key)) {
    m_text = m_bTestMode ? "YYY" + entry->m_text : entry->m_text;
  } else if (m_bTestMode) {
    // Test mode is checked first: a missing key QUIT shows as XXXQUIT whatever
    // m_bMissingStringsUseKey says.
    m_text = "XXX" + key;
  } else if (m_bMissingStringsUseKey) {
    m_text = key;
  } else {
    m_text = "##MISSING STRING##";
  }
}

}  // namespace parlix::stringtable
