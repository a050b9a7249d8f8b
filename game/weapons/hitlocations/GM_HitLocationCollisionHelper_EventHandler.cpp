/*
 * Forwards what happens to a hit-location volume to the actor that carries it. The plain handlers
 * look the actor up through the volume's helper and do nothing when there is none. The sub-entity
 * handlers go to the struck body part's own handler instead, and use the plain path only when the
 * event names no such part.
 */
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper_EventHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"

namespace {

// The body part the event names, when it is one of ours.
gmHitLocationCollisionSubEntity* SubEntityOf(const plCollisionEvent& event) {
  // The cast gives null both for no sub-entity and for one of another type, so callers need a
  // single test.
  return dynamic_cast<gmHitLocationCollisionSubEntity*>(event.GetSubEntityThis());
}

}  // namespace

void gmHitLocationCollisionHelper_EventHandler::NormalisationHandler() {
  gmActorBase* actor = m_helper->GetActor();
  if (actor == nullptr) return;
  actor->HandleCollisionNormalisation(m_helper->transform.GetMatrix());
}

void gmHitLocationCollisionHelper_EventHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  if (gmActorBase* actor = m_helper->GetActor()) actor->HandleWorldCollision(event);
}

void gmHitLocationCollisionHelper_EventHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  if (gmActorBase* actor = m_helper->GetActor()) actor->HandleObjectCollision(event);
}

// A body part's handler is empty, so in that branch the actor is not called from here.
void gmHitLocationCollisionHelper_EventHandler::SceneCollisionHandler_SubEntity(const plCollisionEvent& event) {
  if (gmHitLocationCollisionSubEntity* sub = SubEntityOf(event))
    sub->GetEventHandler().SceneCollisionHandler(event);
  else
    SceneCollisionHandler(event);
}

void gmHitLocationCollisionHelper_EventHandler::ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) {
  if (gmHitLocationCollisionSubEntity* sub = SubEntityOf(event))
    sub->GetEventHandler().ObjectCollisionHandler(event);
  else
    ObjectCollisionHandler(event);
}

// Goes through the owner, since it holds the body parts; m_helper is only the volume.
void gmHitLocationCollisionHelper_EventHandler::DoUpdateSubEntities() {
  if (m_owner != nullptr) m_owner->UpdateSubEntities();
}
