// An actor's collision body made of hit locations: enabled while the actor has a creature, moved with the
// actor's node every frame and jumped (teleported) when the actor is placed; it hands collision events and
// corrected matrices back to the actor.
// Stand-in: it records the calls it gets and keeps the enabled, immovable and user-data values; its body is
// a gmCollisionHelper that a test places.
#pragma once
#include "game/weapons/GM_CollisionHelper.h"

#include <memory>

class gmHitLocationCollisionHelper {
 public:
  // `withBody`: whether it has a rigid body (gmCollisionHelper).
  explicit gmHitLocationCollisionHelper(bool withBody = true);
  ~gmHitLocationCollisionHelper();
  gmHitLocationCollisionHelper(const gmHitLocationCollisionHelper&) = delete;
  gmHitLocationCollisionHelper& operator=(const gmHitLocationCollisionHelper&) = delete;

  void Enable();
  void Disable();
  bool IsEnabled() const { return m_enabled; }
  void SetUserData(void* data) { m_userData = data; }
  void* GetUserData() const { return m_userData; }
  void Update();
  void Teleport();
  void SetImmovable(bool immovable);
  bool IsImmovable() const { return m_immovable; }
  // Null when it has no rigid body.
  gmCollisionHelper* GetCollisionHelper() const { return m_body.get(); }

 private:
  bool m_enabled = false;
  bool m_immovable = false;
  void* m_userData = nullptr;
  std::unique_ptr<gmCollisionHelper> m_body;
};
