// The one weapon system of a level: for each weapon type the counts of weapons and projectiles the level
// needs, the manager built for it and its copy of the type's tuning from "WeaponAttribute.tdb"; the melee
// attacks' tuning; and the area-damage system. It builds the managers of the weapon groups a level asks
// for, updates them every frame, resets them when play is interrupted and destroys them at level end.
#pragma once
#include "game/weapons/GM_WeaponTypes.h"

class gmAreaDamageSystem;
class gmMeleeAttribute;
class gmWeaponAttribute;
class gmWeaponAttributeDatabase;
class gmWeaponBase2;
class gmWeaponManagerBase2;

class gmWeaponSystem2 {
 public:
  static gmWeaponSystem2* s_instance;
  // No manager receives more projectiles than this.
  static constexpr int c_maxProjectiles = 30;

  // Counts initialised, no managers; becomes the instance.
  gmWeaponSystem2();
  // Clears the instance; a manager still built is shut down and freed.
  ~gmWeaponSystem2();
  gmWeaponSystem2(const gmWeaponSystem2&) = delete;
  gmWeaponSystem2& operator=(const gmWeaponSystem2&) = delete;

  // Creates the area-damage system (20 areas, 10 melee handlers).
  void Startup();
  // Every manager shut down and freed with its tuning, the melee tuning, then the area-damage system.
  void Shutdown();
  // Counts 0, then each type's projectile count.
  void InitialiseWeaponsResource();

  // Adds to / sets the number of weapons the type's pool is built with; a type outside 0 to 67 is ignored.
  void IncreaseWeaponCount(gmWeaponTypes::WeaponType type, int count);
  void SetWeaponCount(gmWeaponTypes::WeaponType type, int count);
  int GetWeaponCount(gmWeaponTypes::WeaponType type) const;
  int GetProjectileCount(gmWeaponTypes::WeaponType type) const;
  void SetProjectileCount(gmWeaponTypes::WeaponType type, int count);

  // Loads the database and builds the groups of the mask: always "ExplosionBlast"; 0x1 group 0 (then its
  // range bonus), 0x4 group 1, 0x8 to 0x20 groups 2 to 4, 0x40 group 5 with "HulloxBBExplosion". Types that
  // have a manager are skipped, so asking again adds only what is missing.
  void CreateWeaponGroup(int groupMask);
  void CreateWeaponsInRange(gmWeaponTypes::WeaponType first, gmWeaponTypes::WeaponType last);
  void CreateMeleeInRange(gmWeaponTypes::MeleeType first, gmWeaponTypes::MeleeType last);
  // True when a manager was built: a count above 0, a record in the database and a row in the kinds' table.
  bool CreateWeapon(gmWeaponTypes::WeaponType type);
  void CreateMelee(gmWeaponTypes::MeleeType type);
  // The companions' range bonus on the types of the range (1.77 times it on episode 3's alternative
  // directory when the range holds the rocket launcher).
  void ModifyWeaponRange(gmWeaponTypes::WeaponType first, gmWeaponTypes::WeaponType last);
  // ModifyWeaponRange over group 0.
  void AdjustWeaponRange();
  // The multiplier the last ModifyWeaponRange gave (1 until then).
  float GetRangeMultiplier() const { return m_rangeMultiplier; }

  // The type's manager, null when none is built.
  gmWeaponManagerBase2* GetWeaponManager(gmWeaponTypes::WeaponType type) const;
  // Lends the type's weapons through a manager the caller owns (null removes it; a manager the system built
  // for the type is destroyed first); a type outside 0 to 67 is ignored.
  void SetWeaponManager(gmWeaponTypes::WeaponType type, gmWeaponManagerBase2* manager);
  gmWeaponAttribute* GetWeaponAttribute(gmWeaponTypes::WeaponType type) const;
  gmMeleeAttribute* GetMeleeAttribute(gmWeaponTypes::MeleeType type) const;
  // Blow 0 to 2 of the melee attack; the attack's tuning must have been built.
  float GetMeleeDamage(gmWeaponTypes::MeleeType type, int attack) const;
  // Back to the manager that lent it.
  void ReclaimWeapon(gmWeaponBase2* weapon);
  gmAreaDamageSystem* GetAreaDamageSystem() const { return m_areaDamageSystem; }

  // Every manager in type order.
  void Update(float dt);
  void UpdateEffects();
  // Weapons reset, projectiles and impacts in flight freed.
  void Reset();

  // The masks CreateWeaponGroup was called with, ORed; and how often it was called.
  int GetCreatedGroups() const { return m_createdGroups; }
  int GetCreateCalls() const { return m_createCalls; }

 private:
  struct Record {
    int projectileCount = 0;
    int weaponCount = 0;
    gmWeaponManagerBase2* manager = nullptr;
    gmWeaponAttribute* attribute = nullptr;
    // The manager is the system's (not lent by SetWeaponManager).
    bool ownsManager = false;
  };
  void CreateGroup(gmWeaponTypes::WeaponGroupType group);
  void DestroyManager(Record& record);

  gmWeaponAttributeDatabase* m_database = nullptr;
  gmAreaDamageSystem* m_areaDamageSystem = nullptr;
  Record m_records[gmWeaponTypes::c_weaponTypeCount];
  gmMeleeAttribute* m_melee[gmWeaponTypes::c_meleeTypeCount] = {};
  int m_createdGroups = 0;
  int m_createCalls = 0;
  float m_rangeMultiplier = 1.0f;
};
