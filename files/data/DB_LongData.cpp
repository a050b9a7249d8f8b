/*
 * Holds one integer and keeps two marks beside it: setting a different value ends the default
 * state, and a read through GetDataLong counts as use.
 */
#include "files/data/DB_LongData.h"

#include "files/PK_Serialiser.h"

dbLongData::dbLongData() : dbData(dbDataType_Long), m_value(0) {}

dbData* dbLongData::Clone(bool deepInfo) const {
  dbLongData* copy = new dbLongData;
  CloneData(*copy, deepInfo);
  copy->SetDataLong(m_value);
  // Must follow SetDataLong: copying a default of 5 over the initial 0 counts as a change and
  // would leave the copy marked non-default.
  copy->SetDefault(IsDefault());
  return copy;
}

void dbLongData::SetDataLong(const int& value) {
  if (value != m_value) {
    SetDefault(false);
  }
  m_value = value;
}

const int& dbLongData::GetDataLong() {
  SetUsed(true);
  return m_value;
}

void dbLongData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  serialiser.Serialise(m_value);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbLongData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    serialiser.Serialise(m_value);
  }
  serialiser.TextNewLine();
}
