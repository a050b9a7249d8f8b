/*
 * Starts the collider empty; its source model is deleted after derived destructors have run.
 */
#include "collision/PL_CollisionSubEntity.h"

#include "collision/PL_CollisionModel.h"

plCollisionSubEntity::plCollisionSubEntity() : owner(nullptr), material(nullptr), userData(nullptr) {}

plCollisionSubEntity::~plCollisionSubEntity() {
  delete modelPath.GetSourceModel();
}
