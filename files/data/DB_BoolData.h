// A true/false field.
#pragma once
#include "files/data/DB_Data.h"

// Stores one bool whose getter marks the element used and whose setter ends the default state only
// when the value changes.
class dbBoolData : public dbData {
 public:
  dbBoolData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataBool(const bool& value) override;
  const bool& GetDataBool() override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_BoolString;

 private:
  bool m_value;
};
