// A list of points.
#pragma once
#include <vector>

#include "files/data/DB_Data.h"
#include "foundation/maths/ML_Vector3D.h"

class dbVectorArrayData : public dbData {
public:
  dbVectorArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataVectorN(int position, const mlVector3D& value) override;
  mlVector3D GetDataVectorN(int position) override;
  void InsertDataVectorN(int position, const mlVector3D& value) override;
  int GetDataCountN() override;
  void RemoveDataN(int position) override;
  void SerialiseDictionaryData(pkSerialiser& serialiser) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_VectorArrayString;

private:
  std::vector<mlVector3D> m_values;
};
