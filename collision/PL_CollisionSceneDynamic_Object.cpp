/*
 * Keeps a piece of moving geometry in step with its transform: a change rebuilds the world model
 * from the local one, then refreshes the cull entry that the scene searches. Position and
 * orientation changes first record their delta against the old transform, and GetPositionDeltaAt
 * turns both deltas into the movement of a single point. Cull entries are refreshed only while the
 * object is active.
 */
#include "collision/PL_CollisionSceneDynamic_Object.h"

#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_CullData.h"

#include <cmath>

plCollisionSceneDynamic_Object::plCollisionSceneDynamic_Object(plCollisionSceneDynamic* owner)
    : localModel(nullptr),
      worldModel(nullptr),
      material(nullptr),
      positionDelta(mlVector3DZero),
      rotationDelta(mlQuaternionIdentity),
      active(false),
      cullData(nullptr),
      scene(owner),
      messageHandler(nullptr) {}

plCollisionSceneDynamic_Object::~plCollisionSceneDynamic_Object() {
  // Leaves the scene's cull data before the models go; an inactive object returns at once.
  SetActive(false);
  delete localModel;
  delete worldModel;
}

void plCollisionSceneDynamic_Object::ClearDeltas() {
  positionDelta = mlVector3DZero;
  rotationDelta = mlQuaternionIdentity;
}

void plCollisionSceneDynamic_Object::SetActive(bool on) {
  if (active == on) return;
  // Set before AddCullData, because UpdateCullData ignores inactive objects.
  active = on;
  if (on) {
    ClearDeltas();
    scene->AddCullData(this);
  } else {
    scene->RemoveCullData(this);
  }
}

void plCollisionSceneDynamic_Object::Refit() {
  if (worldModel != nullptr && localModel != nullptr)
    worldModel->TransformFrom(transform.GetMatrix(), transform.GetScale(), *localModel);
  UpdateCullData();
}

void plCollisionSceneDynamic_Object::SetPosition(const mlVector3D& position) {
  // Needs the old translation, so it precedes SetTranslation: from x = 2 to x = 5 records 3.
  positionDelta = position - transform.GetTranslation();
  transform.SetTranslation(position);
  Refit();
}

void plCollisionSceneDynamic_Object::SetOrientation(const mlQuaternion& orientation) {
  const mlQuaternion& old = transform.GetRotation();
  // The conjugate undoes a unit quaternion, leaving only the turn between the two: 30 to 50
  // degrees about one axis records 20.
  rotationDelta = orientation * mlQuaternion(old.w, -old.x, -old.y, -old.z);
  transform.SetRotation(orientation);
  Refit();
}

void plCollisionSceneDynamic_Object::SetScale(float scale) {
  transform.SetScale(scale);
  Refit();
}

void plCollisionSceneDynamic_Object::SetTransform(const mlTransform& newTransform) {
  transform.SetTranslation(newTransform.GetTranslation());
  transform.SetRotation(newTransform.GetRotation());
  transform.SetScale(newTransform.GetScale());
  Refit();
}

void plCollisionSceneDynamic_Object::Teleport() {
  ClearDeltas();
}

mlVector3D plCollisionSceneDynamic_Object::GetPositionDeltaAt(const mlVector3D& point) const {
  const mlVector3D arm = point - transform.GetTranslation();
  // The turn adds the arm's own change: a half turn about z takes arm (1, 0, 0) to (-1, 0, 0),
  // adding (-2, 0, 0).
  return positionDelta + rotationDelta.TransformVector(arm) - arm;
}

void plCollisionSceneDynamic_Object::UpdateCullData() {
  if (!active || cullData == nullptr) return;
  // An object the game has not given a model yet takes no cells: no query finds it.
  if (worldModel == nullptr) {
    cullData->columnMask = 0;
    cullData->rowMask = 0;
    return;
  }
  float xMin, xMax, yMin, yMax;
  worldModel->GetExtents(xMin, xMax, yMin, yMax);
  cullData->centreX = (xMin + xMax) * 0.5f;
  cullData->centreY = (yMin + yMax) * 0.5f;
  cullData->reach = std::sqrt((xMax - xMin) * (xMax - xMin) + (yMax - yMin) * (yMax - yMin));
  cullData->columnMask = plCollisionSceneDynamic::MaskX(xMin, xMax);
  cullData->rowMask = plCollisionSceneDynamic::MaskY(yMin, yMax);
}
