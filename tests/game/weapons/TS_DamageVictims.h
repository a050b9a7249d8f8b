// Creatures and weapons for the damage tests: a creature that stands where it is put and keeps every
// record it takes, a damage attribute that answers a set value and keeps what it was asked, and a weapon
// fired by an owner through a manager of chosen hit and weapon types. Header-only.
#pragma once
#include "collision/PL_CollisionEvent.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tsDamage {

// Tells a projectile's collision handler that it struck `struck`, an object of the material, at `at`, the
// surface facing -x, a quarter of the way through the step.
inline void StrikeObject(gmWeaponProjectileBase2& projectile, const plCollisionMaterial* material, void* struck,
                         const mlVector3D& at) {
  plCollisionEvent event;
  event.material = material;
  event.userData = struck;
  event.position = at;
  event.normal = mlVector3D(-1.0f, 0.0f, 0.0f);
  event.time = 0.25f;
  projectile.GetCollisionHandler()->ObjectCollisionHandler(event);
}

class Victim : public gmCreatureBase {
 public:
  explicit Victim(std::uint64_t type = 0x400, const mlVector3D& place = mlVector3DZero)
      : gmCreatureBase(nullptr, type), at(place) {}
  mlVector3D GetPosition() const override { return at; }
  void TakeDamage(const gmDamageDetails& damage) override { hits.push_back(damage); }

  mlVector3D at;
  std::vector<gmDamageDetails> hits;
};

// A plain damage taker that is no creature (a destructible object).
class Object : public gmTakeDamageBase {
 public:
  explicit Object(const mlVector3D& place = mlVector3DZero) : at(place) {}
  mlVector3D GetPosition() const override { return at; }
  mlQuaternion GetOrientation() const override { return mlQuaternionIdentity; }
  void TakeDamage(const gmDamageDetails& damage) override { hits.push_back(damage); }
  gxSceneNode* GetNode() const override { return nullptr; }

  mlVector3D at;
  std::vector<gmDamageDetails> hits;
};

class FixedDamage : public gmWeaponDamageAttribute {
 public:
  float GetDamageValue(mlVector3D first, mlVector3D second, float radius, gmCreatureBase* creature) override {
    asked.push_back({first, second, radius, creature});
    return value;
  }
  struct Question {
    mlVector3D first;
    mlVector3D second;
    float radius;
    gmCreatureBase* creature;
  };
  float value = 7.0f;
  std::vector<Question> asked;
};

// A projectile of a weapon owned by `owner`, its manager of the given types rating it by `damage`.
class Shot {
 public:
  Shot(gmWeaponTypes::HitType hit, gmWeaponTypes::WeaponType type, gmCreatureBase* owner)
      : manager(hit, type, gmSurfaceImpactManager::ImpactType_Default) {
    attribute.damageAttribute = &damage;
    manager.Startup(&attribute, 0, 0);
    weapon.SetWeaponManager(&manager);
    weapon.SetWeaponOwner(owner);
    projectile.SetWeapon(&weapon);
  }
  ~Shot() {
    attribute.damageAttribute = nullptr;
    manager.Shutdown();
  }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;

  FixedDamage damage;
  gmWeaponAttribute attribute;
  gmWeaponManagerBase2 manager;
  gmWeaponBase2 weapon;
  gmWeaponProjectileBase2 projectile;
};

}  // namespace tsDamage
