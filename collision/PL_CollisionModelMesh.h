// A mesh collision shape that can be placed with any rotation, scale and position (model type 1).
#pragma once
#include "collision/PL_CollisionModelMeshGeneric.h"
#include "foundation/maths/ML_Matrix3x3.h"

class plCollisionModelMesh : public plCollisionModelMeshGeneric {
 public:
  // Empty: no strips until a "CollModel" block is read.
  plCollisionModelMesh();

  int GetType() const override { return kTypeMesh; }
  // Shares the strips.
  plCollisionModel* CreateCopy() const override;
  // This model becomes `source` (an unrotated mesh) turned and moved by the matrix and scaled by `scale`.
  void TransformFrom(const mlMatrix3x4& matrix, float scale, const plCollisionModel& source) override;
  // Also the rotation to the identity.
  void Initialise() override;

  const mlMatrix3x3& GetRotation() const { return m_rotation; }

 protected:
  mlVector3D Rotate(const mlVector3D& v) const override;
  mlVector3D RotateBack(const mlVector3D& v) const override;
  bool MapsQueries() const override { return true; }
  bool CullsWhenSnapshotFull() const override { return true; }

 private:
  plCollisionModelMesh(const plCollisionModelMesh& other) = default;

  mlMatrix3x3 m_rotation;
};
