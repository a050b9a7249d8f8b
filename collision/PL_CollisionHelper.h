// A game object's handle on one collider: the model (its own copy or a shared one), the model path over it,
// the transform the owner moves, and the material, event handler and user data that the collision entity
// carries. Enable creates the entity from these and Disable destroys it; the rest outlives the entity.
#pragma once
#include "collision/PL_CollisionModelPath.h"
#include "foundation/maths/ML_Transform.h"

class plCollisionEntity;
class plCollisionEntity_EventHandler;
class plCollisionMaterial;
class plCollisionModel;

class plCollisionHelper {
 public:
  // No entity, material or model; owns the model it will make; empty path; identity transform.
  plCollisionHelper();
  // Destroys the entity, then an owned model, then the path's copies.
  ~plCollisionHelper();
  plCollisionHelper(const plCollisionHelper&) = delete;
  plCollisionHelper& operator=(const plCollisionHelper&) = delete;

  // The shape (copied or re-fitted; the given model is only read) and the material.
  void Setup(const plCollisionModel& model, plCollisionMaterial* material);
  // The shape alone: a copy the first time, a re-fit for a model of the same type, a new copy for another.
  // Fatal on a helper that shares its model.
  void SetCollisionModel(const plCollisionModel& model);
  // Shares a model that outlives the helper instead of copying it; the helper never deletes it. Called on a
  // helper that holds no model yet.
  void SetupDontClone(plCollisionModel* model, plCollisionMaterial* material);
  // Creates the entity over the transform, path and material when there is none; fatal without a model.
  void Enable();
  // Destroys the entity when there is one; everything else stays.
  void Disable();
  // Stored, and passed at once to a live entity.
  void SetEventHandler(plCollisionEntity_EventHandler* handler);
  void SetUserData(void* data);

  plCollisionEntity* entity;
  plCollisionMaterial* material;
  plCollisionModel* model;
  plCollisionEntity_EventHandler* eventHandler;
  void* userData;
  plCollisionModelPath modelPath;
  mlTransform transform;
  bool ownsModel;
};
