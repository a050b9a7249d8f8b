// A list of points.
#pragma once
#include "files/data/DB_ArrayData.h"
#include "foundation/maths/ML_Vector3D.h"

// The accessors override virtual methods of a base, so a caller can reach elements by position
// through a base pointer, without knowing the element type.
class dbVectorArrayData : public dbArrayData<mlVector3D> {
 public:
  dbVectorArrayData();
  dbData* Clone(bool deepInfo) const override;
  void SetDataVectorN(int position, const mlVector3D& value) override;
  mlVector3D GetDataVectorN(int position) override;
  void InsertDataVectorN(int position, const mlVector3D& value) override;
  void SerialiseDatabaseData(pkSerialiser& serialiser) override;

  static const qorString s_VectorArrayString;
};
