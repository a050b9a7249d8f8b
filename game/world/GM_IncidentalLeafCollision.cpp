/*
 * Gives two nodes of an animated object their own collision objects and keeps them in place.
 * Create must run once the object has its actor; Follow then moves the objects whenever it is
 * called.
 */
#include "game/world/GM_IncidentalLeafCollision.h"

#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "game/world/GM_IncidentalWorldObjectUtil.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "game/world/incidental/GM_IncidentalScene.h"

void gmIncidentalLeafCollision::Create(gmIncidentalObjectStreamlined& object, const char* first, const char* second) {
  if (object.actor == nullptr) return;
  const gmIncidentalPrototype* prototype = object.scene->Prototype(object.prototypeIndex);
  // The position in this array also picks the prototype's alternative collision model, so the
  // order of the names matters.
  const char* names[c_leaves] = {first, second};
  for (int i = 0; i < c_leaves; ++i) {
    nodes[i] = gmIncidentalWorldObjectUtil::FindNodeExact(object.actor, names[i]);
    // A missing leaf is skipped alone; the other is still set up.
    if (nodes[i] == nullptr || prototype == nullptr) continue;
    collision[i] = gmIncidentalWorldObjectUtil::CreateMovingPlatform(prototype->alternativeCollisionModels[i], true);
    if (collision[i] == nullptr) continue;
    collision[i]->SetTransform(gmIncidentalWorldObjectUtil::NodeWorldTransform(object, nodes[i]));
    collision[i]->SetActive(true);
  }
}

void gmIncidentalLeafCollision::Follow(const gmIncidentalObjectStreamlined& object) const {
  for (int i = 0; i < c_leaves; ++i) {
    // Covers the leaves Create left null, including both when there was no actor.
    if (nodes[i] == nullptr || collision[i] == nullptr) continue;
    const mlTransform world = gmIncidentalWorldObjectUtil::NodeWorldTransform(object, nodes[i]);
    collision[i]->SetPosition(world.GetTranslation());
    collision[i]->SetOrientation(world.GetRotation());
  }
}
