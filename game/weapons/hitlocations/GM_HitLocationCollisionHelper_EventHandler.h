// How the main and container volumes of an actor's hit locations talk back: their contacts go to the actor,
// a push out of the world reaches the actor as its corrected matrix, and the container brings its body parts
// to the animation's pose when a test needs them.
#pragma once
#include "collision/PL_CollisionEntity_EventHandler.h"

class gmCollisionHelper;
class gmHitLocationCollisionHelper;

class gmHitLocationCollisionHelper_EventHandler : public plCollisionEntity_EventHandler {
 public:
  gmHitLocationCollisionHelper_EventHandler(gmHitLocationCollisionHelper* owner, gmCollisionHelper* helper)
      : m_owner(owner), m_helper(helper) {}
  virtual ~gmHitLocationCollisionHelper_EventHandler() = default;
  gmHitLocationCollisionHelper_EventHandler(const gmHitLocationCollisionHelper_EventHandler&) = delete;
  gmHitLocationCollisionHelper_EventHandler& operator=(const gmHitLocationCollisionHelper_EventHandler&) = delete;

  void NormalisationHandler() override;
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void SceneCollisionHandler_SubEntity(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override;
  void DoUpdateSubEntities() override;

 private:
  gmHitLocationCollisionHelper* m_owner;
  gmCollisionHelper* m_helper;
};
