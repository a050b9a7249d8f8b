#include "game/flow/collision/GM_EcoCollisionInstance.h"

#include "collision/PL_CollisionSceneDynamic_Object.h"

#include <utility>

void gmEcoCollisionInstance::TreeCollisionMessageHandler::HitObject(const plCollisionModelPath&,
                                                                    const plCollisionResult&) {}

void gmEcoCollisionInstance::Attach(plCollisionSceneDynamic_Object* newObject) {
  object = newObject;
  if (object != nullptr) object->messageHandler = &handler;
}

void gmEcoCollisionInstance::SwapWith(gmEcoCollisionInstance& other) {
  std::swap(type, other.type);
  std::swap(position, other.position);
  plCollisionSceneDynamic_Object* mine = object;
  Attach(other.object);
  other.Attach(mine);
}
