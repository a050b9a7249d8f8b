/*
 * Maps the float calls of the data interface onto the generic list code in dbArrayData, which does
 * the storing, position handling and serialising.
 */
#include "files/data/DB_FloatArrayData.h"

dbFloatArrayData::dbFloatArrayData() : dbArrayData(dbDataType_FloatArray) {}

dbData* dbFloatArrayData::Clone(bool deepInfo) const {
  // The insert method is handed over as the way to put values into the copy.
  return CloneValues<dbFloatArrayData>(deepInfo, &dbFloatArrayData::InsertDataFloatN);
}

void dbFloatArrayData::SetDataFloatN(int position, const float& value) {
  SetValue(position, value);
}

float dbFloatArrayData::GetDataFloatN(int position) {
  return GetValue(position);
}

void dbFloatArrayData::InsertDataFloatN(int position, const float& value) {
  InsertValue(position, value);
}

void dbFloatArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  SerialiseValues(serialiser);
}
