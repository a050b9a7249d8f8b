// A point or direction field (type word "Point"): three floats.
#pragma once
#include "files/data/DB_Data.h"
#include "foundation/maths/ML_Vector3D.h"

// Reading through GetDataVector has a side effect, the used mark, which is why that getter isn't
// const.
class dbVectorData : public dbData {
 public:
  dbVectorData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataVector(const mlVector3D& value) override;
  // The reference is to the member itself, so it shows later sets and ends with the object.
  const mlVector3D& GetDataVector() override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_VectorString;

 private:
  void SerialiseValue(pkSerialiser& serialiser);

  mlVector3D m_value;
};
