// A float field.
#pragma once
#include "files/data/DB_Data.h"

// Stores a single float behind the common data interface, with separate serialising for its
// dictionary definition and its value in a database.
class dbFloatData : public dbData {
 public:
  dbFloatData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataFloat(const float& value) override;
  const float& GetDataFloat() override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_FloatString;

 private:
  float m_value;
};
