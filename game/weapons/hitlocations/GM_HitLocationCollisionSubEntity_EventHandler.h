// A body part's own event handler: a hit on one body part needs no answer of its own (the actor hears of it
// through its container), so its collision handlers do nothing.
#pragma once
#include "collision/PL_CollisionEntity_EventHandler.h"

class gmHitLocationCollisionSubEntity_EventHandler : public plCollisionEntity_EventHandler {
 public:
  gmHitLocationCollisionSubEntity_EventHandler() = default;
  virtual ~gmHitLocationCollisionSubEntity_EventHandler() = default;

  void NormalisationHandler() override {}
  void SceneCollisionHandler(const plCollisionEvent&) override {}
  void ObjectCollisionHandler(const plCollisionEvent&) override {}
};
