// What the launcher family's tests start a manager over: the weapon family's services, a weapon attribute
// with launcher tuning (an arc or a straight sub-logic, a fixed "Damage1" or a mine's tuning, the cannon's
// rings as "Damage2", a "Duration"), one weapon held by a shooter at the muzzle, and contacts of chosen material bits.
// Header-only.
#pragma once
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Cannon.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Mine.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_GrenadeLauncher.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Launcher.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/launcher/GM_LauncherManager.h"
#include "game/weapons/launcher/GM_LauncherWeapon.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "tests/game/weapons/TS_DamageVictims.h"
#include "tests/game/weapons/TS_WeaponFamily.h"

#include <memory>
#include <vector>

namespace tsLauncher {

// The material bits the contacts carry.
constexpr int c_enemyBody = 0x8;
constexpr int c_reflectionShield = 0x200000;
constexpr int c_background = 0x1000;
constexpr int c_scene = 0x01000000;

// A creature's collision sphere of radius `r` at `at`, to hand to a contact as its other entity.
class Body {
 public:
  Body(const mlVector3D& at, float r) {
    helper.transform.SetTranslation(at);
    helper.SetCollisionModel(plCollisionModelSphere(mlVector3DZero, r));
    helper.material = &m_material;
    helper.Enable();
  }
  ~Body() { helper.Disable(); }
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  plCollisionEntity* Entity() const { return helper.entity; }

  plCollisionHelper helper;

 private:
  plCollisionMaterial m_material{qorString("Body"), c_enemyBody, false};
};

class Family {
 public:
  Family() {
    muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, 1.0f));
    m_cannon->radiusMin = 2.0f;
    m_cannon->radiusMid = 4.0f;
    m_cannon->radiusMax = 8.0f;
    m_cannon->damageMin = 20.0f;
    m_cannon->damageMid = 50.0f;
    m_cannon->damageMax = 80.0f;
  }
  ~Family() {
    if (manager) manager->Shutdown();
    delete m_cannon;
    delete mine;
  }
  Family(const Family&) = delete;
  Family& operator=(const Family&) = delete;

  // The manager started with one weapon, lent to the shooter; `arc` gives the launcher an arc sub-logic,
  // otherwise a straight one that ends after `range` units.
  template <class Manager>
  Manager* Start(int projectileCount, bool arc, float range = 200.0f) {
    // A second start replaces the first: its manager shuts down and its launcher record goes.
    if (manager) manager->Shutdown();
    manager.reset();
    delete attribute.logicAttribute;
    attribute.logicAttribute = nullptr;
    auto* launcher = new gmWeaponLogicAttribute_Launcher;
    if (arc) {
      auto* lob = new gmWeaponLogicAttribute_GrenadeLauncher;
      lob->startingSpeed = 90.0f;
      launcher->SetLogic(0, lob);
    } else {
      for (int i = 0; i < 2; ++i) {
        auto* line = new gmWeaponLogicAttribute_StraightProjectile;
        line->startingSpeed = 100.0f;
        line->maxSpeed = 100.0f;
        line->maxTravelDistance = range;
        launcher->SetLogic(i, line);
      }
    }
    if (mine != nullptr) {
      launcher->SetDamage(0, mine);
      mine = nullptr;
    } else {
      m_damage = new tsDamage::FixedDamage;
      m_damage->value = 30.0f;
      launcher->SetDamage(0, m_damage);
    }
    launcher->duration = duration;
    if (cannonRings) {
      launcher->SetDamage(1, m_cannon);
      m_cannon = nullptr;
    } else {
      auto* second = new tsDamage::FixedDamage;
      second->value = 12.0f;
      launcher->SetDamage(1, second);
    }
    attribute.logicAttribute = launcher;
    attribute.weaponMaterialType = 3;
    attribute.broadcastRangeImpact = 10.0f;
    auto* made = new Manager;
    manager.reset(made);
    made->Startup(&attribute, 1, projectileCount);
    weapon = static_cast<gmLauncherWeapon*>(made->ReserveWeapon());
    weapon->SetMuzzleByTransform(&muzzle);
    weapon->SetWeaponOwner(&shooter);
    return made;
  }

  // The shot of the last firing (the first active projectile).
  template <class Projectile>
  Projectile* Shot() const {
    return static_cast<Projectile*>(manager->GetProjectilePool()->GetFirstActiveProjectile());
  }
  int ActiveImpacts() const {
    int n = 0;
    for (gmWeaponImpactBase* i = manager->GetImpactPool()->GetFirstActiveImpact(); i != nullptr;
         i = manager->GetImpactPool()->GetNextImpact(i))
      ++n;
    return n;
  }
  template <class Impact>
  Impact* FirstImpact() const {
    return static_cast<Impact*>(manager->GetImpactPool()->GetFirstActiveImpact());
  }

  // A contact of a material with the bits (and surface flags) with `struck` at `at`, the surface facing `normal`.
  plCollisionEvent Contact(int bits, void* struck, const mlVector3D& at, const mlVector3D& normal = mlVectorZ,
                           int surface = 0) {
    m_materials.push_back(std::make_unique<plCollisionMaterial>(qorString("Struck"), bits, false));
    m_materials.back()->surfaceType = surface;
    plCollisionEvent event;
    event.material = m_materials.back().get();
    event.userData = struck;
    event.position = at;
    event.normal = normal;
    event.time = 0.5f;
    return event;
  }

  tsWeaponFamily::Services services{{
      {"Cannon", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"Boom", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
      {"Boom_Near", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
      {"Explosion_Low_1", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
      {"ImpactGun_Fire", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"ImpactGun_Impact_Small", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
      {"Ricochet", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"Scrambler_Launch", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"Scrambler_Linger", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"DarkVitrion_Hover", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"DarkVitrion_Fire", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"DarkVitrion_Fire_R", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"UltimatePrimary_L", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"UltimatePrimary_R", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"VortexCannon", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      // (The beam the mines' tests strike a detector with.)
      {"HeavyRibbonBeam", 10.0f, 0.7f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"Impact_Thud", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
      {"Robot_Impact", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
      {"DropMine_Drop", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"DropMine_Explode", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
      {"LimpitMine_Launch", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"Whoosh"}},
      {"LimpitMine_Explode", 10.0f, 0.8f, 1.0f, 1.0f, 2, {"BoomA"}},
  }};
  // "Damage2" is the cannon's rings, or a fixed 12.
  bool cannonRings = true;
  // "Damage1" at the next start, when set: a mine's tuning (taken by the launcher).
  gmWeaponDamageAttribute_Mine* mine = nullptr;
  // The launcher's "Duration".
  float duration = 10.0f;
  gmWeaponAttribute attribute;
  std::unique_ptr<gmLauncherManager> manager;
  gmLauncherWeapon* weapon = nullptr;
  tsDamage::Victim shooter{0x2, mlVector3D(0.0f, 0.0f, 0.0f)};
  mlTransform muzzle;

 private:
  tsDamage::FixedDamage* m_damage = nullptr;
  gmWeaponDamageAttribute_Cannon* m_cannon = new gmWeaponDamageAttribute_Cannon;
  std::vector<std::unique_ptr<plCollisionMaterial>> m_materials;
};

}  // namespace tsLauncher
