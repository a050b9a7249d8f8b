// A list of integers (type word "IntegerArray").
#pragma once
#include "files/data/DB_ArrayData.h"

// Adds no state to dbArrayData<int>: positions go to the template as they come, so its range rules
// apply to these methods too.
class dbLongArrayData : public dbArrayData<int> {
 public:
  dbLongArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataLongN(int position, int value) override;
  int GetDataLongN(int position) override;
  void InsertDataLongN(int position, int value) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_LongArrayString;
};
