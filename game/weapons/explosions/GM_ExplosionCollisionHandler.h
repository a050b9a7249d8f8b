// The collision handler of one explosion: creature contacts and destructible scene objects go to the
// explosion, which decides whom it damages and how much.
#pragma once
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

class gmExplosionObject;

class gmExplosionCollisionHandler : public gmWeaponCollisionHandler {
 public:
  // The creatures an explosion reaches (bodies, hit locations, reflection shields and hit-location containers).
  static constexpr unsigned int c_explosionCreatureMask = 0x20016D;

  // Disabled.
  explicit gmExplosionCollisionHandler(gmExplosionObject* explosion) : m_explosion(explosion) {}

  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }

  gmExplosionObject* GetExplosion() const { return m_explosion; }

 private:
  gmExplosionObject* m_explosion;
};
