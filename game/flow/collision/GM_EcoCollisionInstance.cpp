/*
 * Keeps an instance and its dynamic scene object pointing at each other, so that a hit on the
 * object reaches the data of the right tree. Attach links the two, and SwapWith exchanges the tree
 * data and then attaches the two objects crosswise.
 */
#include "game/flow/collision/GM_EcoCollisionInstance.h"

#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "foundation/support/QOR_DebugOutput.h"

#include <cstdio>

#include <utility>

void gmEcoCollisionInstance::TreeCollisionMessageHandler::HitObject(const plCollisionModelPath&,
                                                                    const plCollisionResult&) {
  // Nothing happens to the tree; the first meeting since it took collision is told on the debug output.
  if (instance == nullptr || instance->hitReported) return;
  instance->hitReported = true;
  char line[128];
  std::snprintf(line, sizeof line, "gmEcoCollisionInstance: a moving model meets the trunk at (%.2f, %.2f)\n",
                instance->position.x, instance->position.y);
  qorPlatformOutputDebugString(line);
}

void gmEcoCollisionInstance::Attach(plCollisionSceneDynamic_Object* newObject) {
  object = newObject;
  if (object != nullptr) object->messageHandler = &handler;
}

void gmEcoCollisionInstance::SwapWith(gmEcoCollisionInstance& other) {
  std::swap(type, other.type);
  std::swap(position, other.position);
  std::swap(hitReported, other.hitReported);
  // Each handler stays in its own instance, so swapping only the object pointers would leave hits
  // marked on the wrong tree.
  plCollisionSceneDynamic_Object* mine = object;
  Attach(other.object);
  other.Attach(mine);
}
