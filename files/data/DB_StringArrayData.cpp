/*
 * Gives text lists typed access through the dbArrayData template, with Clone passing
 * InsertDataStringN to CloneValues as the means of filling the copy.
 */
#include "files/data/DB_StringArrayData.h"

dbStringArrayData::dbStringArrayData() : dbArrayData(dbDataType_StringArray) {}

dbData* dbStringArrayData::Clone(bool deepInfo) const {
  return CloneValues<dbStringArrayData>(deepInfo, &dbStringArrayData::InsertDataStringN);
}

void dbStringArrayData::SetDataStringN(int position, const qorString& value) {
  SetValue(position, value);
}

qorString dbStringArrayData::GetDataStringN(int position) {
  return GetValue(position);
}

void dbStringArrayData::InsertDataStringN(int position, const qorString& value) {
  InsertValue(position, value);
}

void dbStringArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  // Texts go through StringData, as in a single text field, in place of the template's own way of
  // streaming a value.
  SerialiseValues(serialiser, [](pkSerialiser& io, qorString& value) { io.StringData(value); });
}
