// The event handler of a collision scene node's collider: turns its entity's contacts and separation
// pushes into calls of the node's collision handler.
#pragma once
#include "collision/PL_CollisionEntity_EventHandler.h"

class plxCollisionNode;

class plxCollisionEventNotifier : public plCollisionEntity_EventHandler {
 public:
  explicit plxCollisionEventNotifier(plxCollisionNode* owner) : node(owner) {}
  virtual ~plxCollisionEventNotifier() = default;
  plxCollisionEventNotifier(const plxCollisionEventNotifier&) = delete;
  plxCollisionEventNotifier& operator=(const plxCollisionEventNotifier&) = delete;

  // HandleCollisionNormalisation with the collider's translation.
  void NormalisationHandler() override;
  // HandleWorldCollision with the event's position, normal and material.
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  // HandleObjectCollision with the other entity's user data (the other node, for a collision node) and
  // material.
  void ObjectCollisionHandler(const plCollisionEvent& event) override;

  plxCollisionNode* node;
};
