// A list of texts.
#pragma once
#include <vector>

#include "files/data/DB_Data.h"

class dbStringArrayData : public dbData {
public:
  dbStringArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataStringN(int position, const qorString& value) override;
  qorString GetDataStringN(int position) override;
  void InsertDataStringN(int position, const qorString& value) override;
  int GetDataCountN() override;
  void RemoveDataN(int position) override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_StringArrayString;

private:
  std::vector<qorString> m_values;
};
