/*
 * Holds one float and serialises it as a number in dictionaries and, behind the default marker, in
 * databases.
 */
#include "files/data/DB_FloatData.h"

#include "files/PK_Serialiser.h"

dbFloatData::dbFloatData() : dbData(dbDataType_Float), m_value(0.0f) {}

dbData* dbFloatData::Clone(bool deepInfo) const {
  dbFloatData* copy = new dbFloatData;
  CloneData(*copy, deepInfo);
  copy->SetDataFloat(m_value);
  // Restored last, because SetDataFloat clears the mark for a nonzero value.
  copy->SetDefault(IsDefault());
  return copy;
}

void dbFloatData::SetDataFloat(const float& value) {
  // NaN differs even from itself, so setting it clears the mark each time, while -0.0 equals 0.0
  // and keeps it.
  if (value != m_value) {
    SetDefault(false);
  }
  m_value = value;
}

const float& dbFloatData::GetDataFloat() {
  SetUsed(true);
  return m_value;
}

void dbFloatData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  serialiser.Serialise(m_value);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbFloatData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    serialiser.Serialise(m_value);
  }
  serialiser.TextNewLine();
}
