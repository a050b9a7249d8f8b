/*
 * Adapts the generic array base to elements of type mlVector3D. The accessors forward to the
 * base's SetValue, GetValue and InsertValue; cloning and serialising hand the base the two steps
 * it can't know, how to insert an element and how to stream one.
 */
#include "files/data/DB_VectorArrayData.h"

dbVectorArrayData::dbVectorArrayData() : dbArrayData(dbDataType_VectorArray) {}

dbData* dbVectorArrayData::Clone(bool deepInfo) const {
  return CloneValues<dbVectorArrayData>(deepInfo, &dbVectorArrayData::InsertDataVectorN);
}

void dbVectorArrayData::SetDataVectorN(int position, const mlVector3D& value) {
  SetValue(position, value);
}

mlVector3D dbVectorArrayData::GetDataVectorN(int position) {
  return GetValue(position);
}

void dbVectorArrayData::InsertDataVectorN(int position, const mlVector3D& value) {
  InsertValue(position, value);
}

void dbVectorArrayData::SerialiseDatabaseData(pkSerialiser& serialiser) {
  // The order x, y, z is the stored layout; changing it would make existing data load with swapped
  // components.
  SerialiseValues(serialiser, [](pkSerialiser& io, mlVector3D& value) {
    io.Serialise(value.x);
    io.Serialise(value.y);
    io.Serialise(value.z);
  });
}
