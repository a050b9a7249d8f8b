// A list of true/false values, packed as bits.
#pragma once
#include "files/data/DB_ArrayData.h"

// Adapts the shared list body to bool; values come back by copy, because a packed bit has no bool
// object to refer to.
class dbBoolArrayData : public dbArrayData<bool> {
 public:
  dbBoolArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataBoolN(int position, const bool& value) override;
  bool GetDataBoolN(int position) override;
  void InsertDataBoolN(int position, const bool& value) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_BoolArrayString;
};
