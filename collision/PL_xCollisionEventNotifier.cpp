/*
 * Passes collider events to whichever handler the node holds at that moment. Each contact is
 * packed into a record on the stack, so a handler must copy what it wants to keep after the call.
 */
#include "collision/PL_xCollisionEventNotifier.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_xCollisionNode.h"

void plxCollisionEventNotifier::NormalisationHandler() {
  node->collisionHandler->HandleCollisionNormalisation(node, node->collider.transform.GetTranslation());
}

void plxCollisionEventNotifier::SceneCollisionHandler(const plCollisionEvent& event) {
  plxCollisionNode_WorldCollisionData record{node, event.position, event.normal, event.material};
  node->collisionHandler->HandleWorldCollision(&record);
}

void plxCollisionEventNotifier::ObjectCollisionHandler(const plCollisionEvent& event) {
  const plCollisionEntity* other = event.otherEntity;
  // The cast relies on the other collider's user data being a plxCollisionNode, as that class's
  // constructor sets it.
  plxCollisionNode_ObjectCollisionData record{node, static_cast<plxCollisionNode*>(other->userData), event.position,
                                              event.normal, other->material};
  node->collisionHandler->HandleObjectCollision(&record);
}
