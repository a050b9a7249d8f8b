// A list of true/false values, packed as bits.
#pragma once
#include <vector>

#include "files/data/DB_Data.h"

class dbBoolArrayData : public dbData {
public:
  dbBoolArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataBoolN(int position, const bool& value) override;
  bool GetDataBoolN(int position) override;
  void InsertDataBoolN(int position, const bool& value) override;
  int GetDataCountN() override;
  void RemoveDataN(int position) override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_BoolArrayString;

private:
  std::vector<bool> m_values;
};
