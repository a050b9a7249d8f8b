// One shot in flight: its motion logic moves it, its collision helper and handler turn contacts into damage
// and impacts. Pooled by its manager and lent per shot; every weapon family derives it.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"

class gmCreatureBase;
class gmWeaponBase2;
class gmWeaponCollisionHandler;
class gmWeaponLogic2;
class plCollisionHelper;

template <class T>
class gmWeaponPoolList;

class gmWeaponProjectileBase2 {
 public:
  // The radius of the sphere a projectile's collision data gives it.
  static constexpr float c_collisionRadius = 0.2f;
  // Player projectiles warn the creatures this close each frame.
  static constexpr float c_passingBroadcastRange = 25.0f;

  gmWeaponProjectileBase2() = default;
  // Deletes the motion logic, the collision handler and the collision helper.
  virtual ~gmWeaponProjectileBase2();
  gmWeaponProjectileBase2(const gmWeaponProjectileBase2&) = delete;
  gmWeaponProjectileBase2& operator=(const gmWeaponProjectileBase2&) = delete;

  // The logic stops, the collision goes off (entity destroyed, handler disabled), then the effects end: a
  // reset shot deals no damage afterwards.
  virtual void Reset();
  // True while the shot flies: the logic moves it, and a player's or companion's shot warns the creatures
  // within 25 units (creature message 6, after a random delay of 0.5 to 1 s). When the logic stops, the
  // effects end and the projectile resets. Without a logic it ends at once.
  virtual bool Update(float dt);
  virtual void UpdateEffects() {}
  virtual void InitEffects(int) {}
  virtual void EndEffects() {}
  virtual float GetCharge() const { return 1.0f; }
  virtual void SetCharge(float) {}
  // A collision helper with a sphere of 0.2 and the named material, and a disabled direct handler. A
  // material the collision manager lacks (an empty name among them) builds nothing: the projectile flies
  // without collision. True when built.
  virtual bool CreateCollisionData(const qorString& materialName);
  // What the shot does when it strikes the world or an object (a family starts its impact here); nothing.
  virtual void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent&) {}
  virtual void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent&) {}
  // The damage attribute of the firing weapon's manager; 0 without one.
  virtual float GetDamageValue(mlVector3D a, mlVector3D b, float charge, gmCreatureBase* victim);
  // Starts the flight: the logic's Init, start place and active; the collision on at the new place.
  virtual void Setup(const mlVector3D& position, const mlQuaternion& orientation);

  // The helper on (teleported to its place, so the jump makes no swept contact) and the handler enabled.
  void EnableCollision();
  void DisableCollision();

  gmWeaponBase2* GetWeapon() const { return m_weapon; }
  void SetWeapon(gmWeaponBase2* weapon) { m_weapon = weapon; }
  gmWeaponLogic2* GetLogic() const { return m_logic; }
  // Takes ownership (a logic already held is deleted); the logic moves the collision helper's transform.
  void SetLogic(gmWeaponLogic2* logic);
  plCollisionHelper* GetCollisionHelper() const { return m_collisionHelper; }
  gmWeaponCollisionHandler* GetCollisionHandler() const { return m_collisionHandler; }
  // Replaces the handler made with the collision data (a family's area or charge-up handler): the old one is
  // deleted, the new one owned, disabled, and made the helper's event handler.
  void SetCollisionHandler(gmWeaponCollisionHandler* handler);

 protected:
  // Collision data a family builds itself: the helper and handler replace those held (both owned from then on),
  // the handler becomes the helper's event handler and the logic moves the helper.
  void AdoptCollisionData(plCollisionHelper* helper, gmWeaponCollisionHandler* handler);
  // A family's own collision data: a sphere of `radius` on the projectile with the named material, and the
  // handler (owned from then on). A material the collision manager lacks builds nothing and deletes the
  // handler: false, and the projectile flies without collision.
  bool CreateSphereCollision(const qorString& materialName, float radius, gmWeaponCollisionHandler* handler);
  // What a shot in flight tells the creatures each frame: a player's or companion's shot warns those within 25
  // units (creature message 6, after a random delay of 0.5 to 1 s), and the player's moving shot is reported
  // to the projectile warnings. Nothing without a logic.
  void WarnAround();
  // A looping voice (0 for none) moved to where the logic is; nothing without a logic or the looping player.
  void MoveVoiceToLogic(unsigned int voice) const;
  // The position, forward and back directions and orientation of a projectile effect's block from the logic.
  template <class Block>
  void WriteFlightBlock(Block& block) const {
    if (m_logic == nullptr) return;
    const mlVector3D forward = LogicForward();
    block.position = LogicPosition();
    block.orientation = LogicOrientation();
    block.forward = forward;
    block.back = forward * -1.0f;
  }

 private:
  friend class gmWeaponPoolList<gmWeaponProjectileBase2>;

  mlVector3D LogicPosition() const;
  mlVector3D LogicForward() const;
  mlQuaternion LogicOrientation() const;

  gmWeaponBase2* m_weapon = nullptr;
  plCollisionHelper* m_collisionHelper = nullptr;
  gmWeaponCollisionHandler* m_collisionHandler = nullptr;
  gmWeaponLogic2* m_logic = nullptr;
  gmWeaponProjectileBase2* m_poolPrev = nullptr;
  gmWeaponProjectileBase2* m_poolNext = nullptr;
};
