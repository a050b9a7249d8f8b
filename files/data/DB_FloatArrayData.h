// A list of floats.
#pragma once
#include "files/data/DB_ArrayData.h"

// Fixes the element type of the generic list to float and exposes it through the position-based
// float calls of the data interface.
class dbFloatArrayData : public dbArrayData<float> {
 public:
  dbFloatArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataFloatN(int position, const float& value) override;
  float GetDataFloatN(int position) override;
  void InsertDataFloatN(int position, const float& value) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_FloatArrayString;
};
