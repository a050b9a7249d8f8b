// The collision handler of one explosion: creature contacts and destructible scene objects go to the
// explosion, which decides whom it damages and how much.
#pragma once
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

class gmExplosionObject;

class gmExplosionCollisionHandler : public gmWeaponCollisionHandler {
 public:
  // Disabled.
  explicit gmExplosionCollisionHandler(gmExplosionObject* explosion) : m_explosion(explosion) {}

  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }

  gmExplosionObject* GetExplosion() const { return m_explosion; }

 private:
  gmExplosionObject* m_explosion;
};
