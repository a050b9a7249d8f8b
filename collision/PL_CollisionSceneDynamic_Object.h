// One moving piece of level geometry in the dynamic collision scene: a model in its own coordinates, the
// copy placed by the object's transform that the queries test, and how far it moved and turned at its
// last change (so that what stands on it can be carried along).
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"

class plCollisionMaterial;
class plCollisionModel;
class plCollisionSceneDynamic;
class plCollisionSceneDynamic_CullData;
class plCollisionSceneDynamic_MessageHandler;

class plCollisionSceneDynamic_Object {
 public:
  // No models or material, inactive, identity transform, no deltas.
  explicit plCollisionSceneDynamic_Object(plCollisionSceneDynamic* owner);
  // Deactivates the object and deletes both models.
  ~plCollisionSceneDynamic_Object();
  plCollisionSceneDynamic_Object(const plCollisionSceneDynamic_Object&) = delete;
  plCollisionSceneDynamic_Object& operator=(const plCollisionSceneDynamic_Object&) = delete;

  // In or out of the scene's cull data; activating clears the deltas.
  void SetActive(bool active);
  bool IsActive() const { return active; }

  // Each moves the object, re-fits the world model and refreshes the cull entry. Position and orientation
  // record their change as the deltas; scale and a whole transform leave them.
  void SetPosition(const mlVector3D& position);
  void SetOrientation(const mlQuaternion& orientation);
  void SetScale(float scale);
  void SetTransform(const mlTransform& newTransform);
  // The last change counts as a jump: both deltas cleared.
  void Teleport();
  // How far a point fixed to the object moved at its last change.
  mlVector3D GetPositionDeltaAt(const mlVector3D& point) const;
  // Recomputes the cull entry from the world model's extents (while active).
  void UpdateCullData();

  plCollisionModel* localModel;
  plCollisionModel* worldModel;
  plCollisionMaterial* material;
  mlTransform transform;
  mlVector3D positionDelta;
  mlQuaternion rotationDelta;
  bool active;
  plCollisionSceneDynamic_CullData* cullData;
  plCollisionSceneDynamic* scene;
  plCollisionSceneDynamic_MessageHandler* messageHandler;

 private:
  void ClearDeltas();
  void Refit();
};
