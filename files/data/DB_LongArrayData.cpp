/*
 * Gives integer lists typed access by handing each call to the dbArrayData template, with Clone
 * passing InsertDataLongN to CloneValues as the means of filling the copy.
 */
#include "files/data/DB_LongArrayData.h"

dbLongArrayData::dbLongArrayData() : dbArrayData(dbDataType_LongArray) {}

dbData* dbLongArrayData::Clone(bool deepInfo) const {
  return CloneValues<dbLongArrayData>(deepInfo, &dbLongArrayData::InsertDataLongN);
}

void dbLongArrayData::SetDataLongN(int position, int value) {
  SetValue(position, value);
}

int dbLongArrayData::GetDataLongN(int position) {
  return GetValue(position);
}

void dbLongArrayData::InsertDataLongN(int position, int value) {
  InsertValue(position, value);
}

void dbLongArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  SerialiseValues(serialiser);
}
