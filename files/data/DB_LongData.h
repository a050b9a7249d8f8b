// An integer field (type word "Integer").
#pragma once
#include "files/data/DB_Data.h"

class dbLongData : public dbData {
 public:
  dbLongData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataLong(const int& value) override;
  // Refers to m_value itself, so the result follows later SetDataLong calls and must not be used
  // after the element is deleted.
  const int& GetDataLong() override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_LongString;

 private:
  int m_value;
};
