// A list of integers (type word "IntegerArray").
#pragma once
#include <vector>

#include "files/data/DB_Data.h"

class dbLongArrayData : public dbData {
public:
  dbLongArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataLongN(int position, int value) override;
  int GetDataLongN(int position) override;
  void InsertDataLongN(int position, int value) override;
  int GetDataCountN() override;
  void RemoveDataN(int position) override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_LongArrayString;

private:
  std::vector<int> m_values;
};
