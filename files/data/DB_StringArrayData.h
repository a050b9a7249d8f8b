// A list of texts.
#pragma once
#include "files/data/DB_ArrayData.h"

class dbStringArrayData : public dbArrayData<qorString> {
 public:
  dbStringArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataStringN(int position, const qorString& value) override;
  // Returns a copy, so the result stays valid when the list is changed or deleted;
  // dbStringData::GetDataString hands out a reference instead.
  qorString GetDataStringN(int position) override;
  void InsertDataStringN(int position, const qorString& value) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_StringArrayString;
};
