/*
 * Gives each handler an empty default, so a derived class overrides just the events it wants.
 * UpdateSubEntities limits the real update to once per frame, however often it is called.
 */
#include "collision/PL_CollisionEntity_EventHandler.h"

#include "collision/PL_CollisionManager.h"

// Frame counts from 0 up differ from -1, so the first call updates.
plCollisionEntity_EventHandler::plCollisionEntity_EventHandler() : lastSubEntityUpdate(-1) {}

void plCollisionEntity_EventHandler::NormalisationHandler() {}

void plCollisionEntity_EventHandler::SceneCollisionHandler(const plCollisionEvent&) {}

void plCollisionEntity_EventHandler::ObjectCollisionHandler(const plCollisionEvent&) {}

void plCollisionEntity_EventHandler::SceneCollisionHandler_SubEntity(const plCollisionEvent&) {}

void plCollisionEntity_EventHandler::ObjectCollisionHandler_SubEntity(const plCollisionEvent&) {}

void plCollisionEntity_EventHandler::DoUpdateSubEntities() {}

void plCollisionEntity_EventHandler::UpdateSubEntities() {
  const int frame = plCollisionManager::GetFrameCount();
  if (frame == lastSubEntityUpdate) return;
  DoUpdateSubEntities();
  lastSubEntityUpdate = frame;
}
