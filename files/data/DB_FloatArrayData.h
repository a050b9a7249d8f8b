// A list of floats.
#pragma once
#include <vector>

#include "files/data/DB_Data.h"

class dbFloatArrayData : public dbData {
public:
  dbFloatArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataFloatN(int position, const float& value) override;
  float GetDataFloatN(int position) override;
  void InsertDataFloatN(int position, const float& value) override;
  int GetDataCountN() override;
  void RemoveDataN(int position) override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_FloatArrayString;

private:
  std::vector<float> m_values;
};
