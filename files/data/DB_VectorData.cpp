/*
 * Holds one vector together with the base's default and used marks. Setting a different value
 * clears the default mark and reading the value sets the used mark. Both serialising routes share
 * one routine for the three floats.
 */
#include "files/data/DB_VectorData.h"

#include "files/PK_Serialiser.h"

dbVectorData::dbVectorData() : dbData(dbDataType_Vector), m_value(0.0f, 0.0f, 0.0f) {}

dbData* dbVectorData::Clone(bool deepInfo) const {
  dbVectorData* copy = new dbVectorData;
  CloneData(*copy, deepInfo);
  copy->SetDataVector(m_value);
  // Must follow SetDataVector, which clears the default mark when the value differs from the new
  // object's (0, 0, 0).
  copy->SetDefault(IsDefault());
  return copy;
}

void dbVectorData::SetDataVector(const mlVector3D& value) {
  if (value.x != m_value.x || value.y != m_value.y || value.z != m_value.z) {
    SetDefault(false);
  }
  m_value = value;
}

const mlVector3D& dbVectorData::GetDataVector() {
  SetUsed(true);
  return m_value;
}

void dbVectorData::SerialiseValue(pkSerialiser& serialiser) {
  serialiser.Serialise(m_value.x);
  serialiser.Serialise(m_value.y);
  serialiser.Serialise(m_value.z);
}

void dbVectorData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  SerialiseValue(serialiser);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbVectorData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  // A false result means the floats are left out; the line is still ended.
  if (SerialiseDefaultMarker(serialiser)) {
    SerialiseValue(serialiser);
  }
  serialiser.TextNewLine();
}
