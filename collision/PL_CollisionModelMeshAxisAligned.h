// A mesh collision shape placed with a scale and a position only (model type 7); the game builds these
// from scene-graph strips.
#pragma once
#include "collision/PL_CollisionModelMeshGeneric.h"

class plCollisionModelMeshAxisAligned : public plCollisionModelMeshGeneric {
 public:
  // Empty: no strips until a "CollModel" block is read.
  plCollisionModelMeshAxisAligned();
  // Strip i from the next counts[i] positions, all strips' positions one after another.
  plCollisionModelMeshAxisAligned(int stripCount, int* counts, const mlVector3D* positions);

  int GetType() const override { return kTypeMeshAxisAligned; }
  // Shares the strips.
  plCollisionModel* CreateCopy() const override;
  // Only the matrix's translation and the scale are used.
  void TransformFrom(const mlMatrix3x4& matrix, float scale, const plCollisionModel& source) override;

 private:
  plCollisionModelMeshAxisAligned(const plCollisionModelMeshAxisAligned& other) = default;
};
