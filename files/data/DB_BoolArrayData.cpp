/*
 * Binds the shared list body to bool elements: the accessors forward to it for the position
 * checks, and cloning appends each value through InsertDataBoolN.
 */
#include "files/data/DB_BoolArrayData.h"

dbBoolArrayData::dbBoolArrayData() : dbArrayData(dbDataType_BoolArray) {}

dbData* dbBoolArrayData::Clone(bool deepInfo) const {
  return CloneValues<dbBoolArrayData>(deepInfo, &dbBoolArrayData::InsertDataBoolN);
}

void dbBoolArrayData::SetDataBoolN(int position, const bool& value) {
  SetValue(position, value);
}

bool dbBoolArrayData::GetDataBoolN(int position) {
  return GetValue(position);
}

void dbBoolArrayData::InsertDataBoolN(int position, const bool& value) {
  InsertValue(position, value);
}

void dbBoolArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  SerialiseValues(serialiser);
}
