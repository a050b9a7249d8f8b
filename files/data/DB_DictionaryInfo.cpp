/*
 * Creates a field's hint on first use, swaps it for another, and passes it through a text
 * serialiser as one string, with ParseHint converting between string and hint fields.
 */
#include "files/data/DB_DictionaryInfo.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Hint.h"

dbDictionaryInfo::dbDictionaryInfo() : m_flag(false), m_hint(nullptr) {}

dbDictionaryInfo::~dbDictionaryInfo() {
  delete m_hint;
}

dbHint* dbDictionaryInfo::GetHint() {
  if (m_hint == nullptr) {
    m_hint = new dbHint;
  }
  return m_hint;
}

void dbDictionaryInfo::SetHint(dbHint* hint) {
  // Setting the hint already held must do nothing, because deleting it would leave m_hint
  // dangling.
  if (hint != m_hint) {
    delete m_hint;
    m_hint = hint;
  }
}

void dbDictionaryInfo::Serialise(pkSerialiser& serialiser) {
  dbHint* hint = GetHint();
  if (serialiser.Binary()) {
    return;
  }
  qorString text;
  if (serialiser.Input()) {
    serialiser.StringData(text);
    hint->ParseHint(text, true);
  } else {
    hint->ParseHint(text, false);
    serialiser.StringData(text);
  }
}
