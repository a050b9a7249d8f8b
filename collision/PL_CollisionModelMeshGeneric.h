// The base of the collision shapes made of triangle strips (model types 1 and 7): the pair tests meet them
// through TestModel.
#pragma once
#include "collision/PL_CollisionModel.h"

class plCollisionResult;

class plCollisionModelMeshGeneric : public plCollisionModel {
 public:
  // The mesh against another model swept from `start` to `end`; on contact the result's normal points from
  // the other model towards the mesh.
  virtual bool TestModel(plCollisionResult& result, const plCollisionModel& start,
                         const plCollisionModel& end) const = 0;

 protected:
  plCollisionModelMeshGeneric() = default;
  plCollisionModelMeshGeneric(const plCollisionModelMeshGeneric&) = default;
  plCollisionModelMeshGeneric& operator=(const plCollisionModelMeshGeneric&) = default;
};
