// The display text of a key in a string table; a missing key shows as the key itself.
#pragma once
#include "foundation/support/QOR_String.h"

namespace parlix::stringtable {

class StringTable;

class StringTable_String {
 public:
  StringTable_String(const qorString& key, const StringTable& table);

  const qorString& GetString() const { return m_text; }
  const char* c_str() const { return m_text.c_str(); }
  operator const qorString&() const { return m_text; }

  // Marks found texts with "YYY" and missing keys with "XXX".
  static bool m_bTestMode;
  // A missing key shows as the key; otherwise as "##MISSING STRING##".
  static bool m_bMissingStringsUseKey;

 private:
  qorString m_text;
};

}  // namespace parlix::stringtable
