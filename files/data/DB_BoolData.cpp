/*
 * Holds one bool and passes it through the dictionary and database lines; in the latter a default
 * element carries no value.
 */
#include "files/data/DB_BoolData.h"

#include "files/PK_Serialiser.h"

dbBoolData::dbBoolData() : dbData(dbDataType_Bool), m_value(false) {}

dbData* dbBoolData::Clone(bool deepInfo) const {
  dbBoolData* copy = new dbBoolData;
  CloneData(*copy, deepInfo);
  copy->SetDataBool(m_value);
  // A new copy starts at false, so setting true clears its default flag; the source's state
  // therefore goes in last.
  copy->SetDefault(IsDefault());
  return copy;
}

void dbBoolData::SetDataBool(const bool& value) {
  if (value != m_value) {
    SetDefault(false);
  }
  m_value = value;
}

const bool& dbBoolData::GetDataBool() {
  SetUsed(true);
  return m_value;
}

void dbBoolData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  serialiser.Serialise(m_value);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbBoolData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    serialiser.Serialise(m_value);
  }
  serialiser.TextNewLine();
}
