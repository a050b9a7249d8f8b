// A smaller collider carried by a collision entity (a hit location): its own material and model path,
// tested only against colliders that ask for sub-entities. Its owner keeps the path up to date.
#pragma once
#include "collision/PL_CollisionModelPath.h"

class plCollisionEntity;
class plCollisionMaterial;

class plCollisionSubEntity {
 public:
  // No owner, material or user data; an empty path.
  plCollisionSubEntity();
  // Deletes the path's source model, which the sub-entity owns.
  virtual ~plCollisionSubEntity();
  plCollisionSubEntity(const plCollisionSubEntity&) = delete;
  plCollisionSubEntity& operator=(const plCollisionSubEntity&) = delete;

  plCollisionEntity* owner;
  plCollisionMaterial* material;
  void* userData;
  plCollisionModelPath modelPath;
};
