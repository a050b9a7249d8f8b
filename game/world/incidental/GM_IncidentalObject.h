// A plain incidental record: one prop of the level (or a loose piece of one), held by value in the incidental
// scene. It names its prototype and the shared logics that cull, update and react for it; its physics body,
// own collision model and collision path are borrowed from the incidental physics pool.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"

#include <string>

class gmIncidentalScene;
class gxSceneNode;
class plCollisionEntity;
class plCollisionModel;
class plCollisionModelPath;
class plPhysics;

// The kinds of reaction logic; the last value has none.
enum gmIncidentalEvent {
  gmIncidentalEvent_Collision = 0,
  gmIncidentalEvent_Combustion = 1,
  gmIncidentalEvent_MessageHandler = 2,
  gmIncidentalEvent_Count = 3
};

// The names the data gives the reaction kinds ("Collision", "Combustion", "MessageHandler").
extern const char* const gmEventName[gmIncidentalEvent_Count];

struct boxModelData {
  mlVector3D first;
  mlVector3D second;
};

struct sphereModelData {
  mlVector3D centre;
  float radius = 0.0f;
};

class gmIncidentalObject {
 public:
  static constexpr int c_stateFree = 0;
  static constexpr int c_stateActive = 2;
  static constexpr int c_visibilityDrawn = 1;
  static constexpr int c_visibilityNotDrawn = 2;

  // Takes a rigid body from the pool (fatal when the pool is empty) and initialises it.
  void AttachPhysicsObject();
  void ReleasePhysicsObject();
  // An own collision model of `type` from the pool, made a box from the two corners or a sphere; none while
  // the pool has no model of the type left.
  void AttachCollisionModel(int type, const boxModelData& box);
  void AttachCollisionModel(int type, const sphereModelData& sphere);
  void ReleaseCollisionModel();
  // The record's collision entity, from its prototype's collision model when a scene is given, else from its
  // own model: on the body when it has one, else on the record's transform, where the record lies. Null, and
  // nothing taken, when the material or the source shape is missing, the shape is not pooled or all the
  // shape's paths are lent.
  plCollisionEntity* AttachCollisionEntity(const std::string& materialName, const gmIncidentalScene* scene);
  void ReleaseCollisionEntity();

  int cullLogic = -1;
  int updateLogic = -1;
  int reactionLogic[gmIncidentalEvent_Count] = {-1, -1, -1};
  int state = c_stateFree;
  int prototypeIndex = -1;
  gxSceneNode* node = nullptr;
  int lodIndex = 0;
  int visibility = 0;
  int updateCount = 0;
  int priority = 0;
  int messageType = -1;
  std::string className;
  mlTransform transform;
  plPhysics* physics = nullptr;
  plCollisionEntity* collisionEntity = nullptr;
  plCollisionModel* collisionModel = nullptr;
  plCollisionModelPath* collisionModelPath = nullptr;
};
