// The callback interface through which game objects hear of their collision entity's contacts, are told
// of separation pushes, and bring their sub-entities up to date when a test needs them.
#pragma once

class plCollisionEvent;

class plCollisionEntity_EventHandler {
 public:
  // No sub-entity update yet (-1).
  plCollisionEntity_EventHandler();

  virtual void NormalisationHandler();
  virtual void SceneCollisionHandler(const plCollisionEvent& event);
  virtual void ObjectCollisionHandler(const plCollisionEvent& event);
  virtual void SceneCollisionHandler_SubEntity(const plCollisionEvent& event);
  virtual void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event);
  virtual void DoUpdateSubEntities();

  // DoUpdateSubEntities at most once per collision tick.
  void UpdateSubEntities();

  int lastSubEntityUpdate;

 protected:
  ~plCollisionEntity_EventHandler() = default;
};
