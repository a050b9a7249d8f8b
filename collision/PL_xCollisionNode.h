// A scene-graph node that carries a collision model, so that colliders can be placed in scene files
// ("CollisionNode"). Its collider follows the node's world placement, moved each frame by MoveAll before
// the collision tick, and its contacts reach the node's collision handler.
#pragma once
#include "collision/PL_CollisionHelper.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class plCollisionMaterial;
class plxCollisionEventNotifier;
class plxCollisionNode;

// A contact of the node's collider with the static world.
class plxCollisionNode_WorldCollisionData {
 public:
  plxCollisionNode* node;
  mlVector3D position;
  mlVector3D normal;
  const plCollisionMaterial* material;
};

// A contact of the node's collider with another collider.
class plxCollisionNode_ObjectCollisionData {
 public:
  plxCollisionNode* node;
  plxCollisionNode* otherNode;
  mlVector3D position;
  mlVector3D normal;
  const plCollisionMaterial* material;
};

class plxCollisionNode : public gxSceneNode {
 public:
  // The node's callbacks; the base does nothing. Install a derived one in collisionHandler.
  class CollisionHandler {
   public:
    virtual ~CollisionHandler() = default;
    virtual void HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& translation);
    virtual void HandleObjectCollision(plxCollisionNode_ObjectCollisionData* data);
    virtual void HandleWorldCollision(plxCollisionNode_WorldCollisionData* data);
  };

  // Position (0, 0, 0.01), the default handler, a notifier of its own as the collider's event handler and
  // the node as the collider's user data.
  plxCollisionNode();
  // Leaves the enabled nodes, destroys the entity and the notifier.
  ~plxCollisionNode() override;

  // Places every enabled node's collider: moving nodes every call, static nodes when a teleport was asked.
  static void MoveAll();
  // The collider's transform from the node's placement below the root.
  void SetPhysicsTransform();

  // Creates the collider's entity with the material and joins the nodes that MoveAll places.
  void EnableCollision(plCollisionMaterial* material);
  // Destroys the entity and leaves the nodes that MoveAll places.
  void DisableCollision();
  bool IsCollisionEnabled() const { return collider.entity != nullptr; }

  void TransformCoordinates(const mlTransform& transform) override;
  void Validate(gxSceneValidationInfo& info) override;
  void Optimise(gxSceneOptimiserInfo& info) override;
  void CloneData(gxSceneNode& target) const override;
  // Version 1: the type name, the model type (0 sphere or 2 box; another is fatal), the model's block, then
  // the scene node's data. Another version skips the whole block.
  void SerialiseData(pkSerialiser& s) override;

  // "<infinite>" for none, else "[(x,y,z) r=radius]".
  static qorString GetBoundingVolumeDescription(const gxBoundingVolume* volume);

  qorString typeName;
  plxCollisionEventNotifier* eventNotifier;
  CollisionHandler* collisionHandler;
  plCollisionHelper collider;
  bool positionOnly;
  bool isStatic;
  bool teleportRequested;

  static CollisionHandler defaultCollisionHandler;
  static std::vector<plxCollisionNode*> s_enabledNodeArray;
  static int s_nodeCount;

  // The data version this code reads and writes.
  static constexpr int kVersion = 1;

 private:
  // Position-only when the model is a sphere centred on the node.
  void UpdatePositionOnly();
};

// Creates collision nodes for the scene-node factory.
class plxCollisionNodeMaker {
 public:
  static gxSceneNode* CreateInstance();
};
