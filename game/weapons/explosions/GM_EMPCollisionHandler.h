// The collision handler of the EMP blast: every enemy the blast's sphere reaches (through its body or a hit
// location) is hit once, with a record of no damage whose hit type makes it react.
#pragma once
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

#include <vector>

class gmCreatureBase;
class gmTakeDamageBase;

class gmEMPCollisionHandler : public plCollisionEntity_EventHandler {
 public:
  // What the blast hits: enemy bodies and enemy hit locations.
  static constexpr unsigned int c_enemyMask =
      gmWeaponCollisionHandler::c_enemyBody | gmWeaponCollisionHandler::c_enemyHitLocations;

  // A hit list of `capacity` free entries (none below 0).
  explicit gmEMPCollisionHandler(int capacity);
  virtual ~gmEMPCollisionHandler() = default;
  gmEMPCollisionHandler(const gmEMPCollisionHandler&) = delete;
  gmEMPCollisionHandler& operator=(const gmEMPCollisionHandler&) = delete;

  // An enemy not yet hit takes the first free entry and the record (centre, hit type 0x100, weapon type 16,
  // the firing creature as attacker), and a creature one debug line ("gmEMPCollisionHandler: EMP ..."). With
  // every entry taken the enemy is not listed, so it is hit again at each report while the blast lasts.
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }

  // A new blast: its centre and firing creature, the hit list emptied.
  void Begin(const mlVector3D& centre, gmCreatureBase* creature);
  void ClearHitList();

  const mlVector3D& GetCentre() const { return m_centre; }
  gmCreatureBase* GetCreature() const { return m_creature; }
  int GetCapacity() const { return static_cast<int>(m_hitList.size()); }
  int GetHitCount() const;

 private:
  mlVector3D m_centre = mlVector3DZero;
  gmCreatureBase* m_creature = nullptr;
  std::vector<gmTakeDamageBase*> m_hitList;
};
