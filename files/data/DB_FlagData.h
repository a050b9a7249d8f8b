// A flag-set field: a 32-bit set of bits. The text form of a dictionary stores the default as the names of
// its bits from the field's hint.
#pragma once
#include "files/data/DB_Data.h"

class dbFlagData : public dbData {
 public:
  dbFlagData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataFlag(const unsigned int& value) override;
  const unsigned int& GetDataFlag() override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_FlagString;

 private:
  unsigned int m_value;
};
