/*
 * Keeps one rotation that starts as the identity, leaves its default state when a differing value
 * is set, and streams its parts through one helper for dictionary and database alike.
 */
#include "files/data/DB_QuaternionData.h"

#include "files/PK_Serialiser.h"

dbQuaternionData::dbQuaternionData() : dbData(dbDataType_Quaternion), m_value(mlQuaternionIdentity) {}

dbData* dbQuaternionData::Clone(bool deepInfo) const {
  dbQuaternionData* copy = new dbQuaternionData;
  CloneData(*copy, deepInfo);
  copy->SetDataQuaternion(m_value);
  // Put back last, because copying a value other than the identity has just cleared the copy's
  // default mark.
  copy->SetDefault(IsDefault());
  return copy;
}

void dbQuaternionData::SetDataQuaternion(const mlQuaternion& value) {
  // Parts are compared exactly, so a quaternion and its negative count as different although they
  // describe the same rotation.
  if (value.w != m_value.w || value.x != m_value.x || value.y != m_value.y || value.z != m_value.z) {
    SetDefault(false);
  }
  m_value = value;
}

const mlQuaternion& dbQuaternionData::GetDataQuaternion() {
  SetUsed(true);
  return m_value;
}

void dbQuaternionData::SerialiseValue(pkSerialiser& serialiser) {
  serialiser.Serialise(m_value.w);
  serialiser.Serialise(m_value.x);
  serialiser.Serialise(m_value.y);
  serialiser.Serialise(m_value.z);
}

void dbQuaternionData::SerialiseDictionaryData(pkSerialiser& serialiser) {
  SerialiseDictionaryHead(serialiser);
  SerialiseValue(serialiser);
  SerialiseDictionaryTail(serialiser);
  serialiser.TextNewLine();
}

void dbQuaternionData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  if (SerialiseDefaultMarker(serialiser)) {
    SerialiseValue(serialiser);
  }
  serialiser.TextNewLine();
}
