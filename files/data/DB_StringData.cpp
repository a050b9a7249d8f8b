/*
 * Keeps one text, where setting a different text ends the default state and reading it through
 * GetDataString marks the element as used.
 */
#include "files/data/DB_StringData.h"

#include "files/PK_Serialiser.h"

dbStringData::dbStringData() : dbData(dbDataType_String), m_value() {}

dbData* dbStringData::Clone(bool deepInfo) const {
  dbStringData* copy = new dbStringData;
  CloneData(*copy, deepInfo);
  copy->SetDataString(m_value);
  // Comes after SetDataString, which clears the mark for a text that is not empty.
  copy->SetDefault(IsDefault());
  return copy;
}

void dbStringData::SetDataString(const qorString& value) {
  if (value != m_value) {
    SetDefault(false);
  }
  m_value = value;
}

const qorString& dbStringData::GetDataString() {
  SetUsed(true);
  return m_value;
}

void dbStringData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  serialiser.StringData(m_value);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbStringData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  // False means that no text is streamed; on reading, m_value then keeps what it held before.
  if (SerialiseDefaultMarker(serialiser)) {
    serialiser.StringData(m_value);
  }
  serialiser.TextNewLine();
}
