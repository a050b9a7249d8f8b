// An enumeration field. Its value is a number; the text form of a dictionary stores the default by the
// value's name from the field's hint.
#pragma once
#include "files/data/DB_Data.h"

class dbEnumData : public dbData {
 public:
  dbEnumData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataEnum(const int& value) override;
  const int& GetDataEnum() override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_EnumString;

 private:
  int m_value;
};
