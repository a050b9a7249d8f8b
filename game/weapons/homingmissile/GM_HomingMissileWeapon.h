// A homing-missile launcher: each shot leaves the muzzle scattered by the type's inaccuracy, with a muzzle
// flash that follows the gun and a launch sound played twice (louder). The missile homes on the target the
// holder set; the player's launchers (levels 0 and 1) home instead on the creature the robot aims at, when one
// lies within the target-lock range and about 26 degrees of the aim.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/GM_WeaponBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmHomingMissileWeapon : public gmWeaponBase2 {
 public:
  // Laid out as the slots of the fire list.
  struct FireBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };
  // The aim picks creatures whose way makes a cosine above this with the aim.
  static constexpr float c_aimCosine = 0.9f;

  // Without an effect (null) the flash is inert. A test may give the weapon a logic attribute of its own.
  explicit gmHomingMissileWeapon(const gmDataDrivenEffectHandle* fire = nullptr,
                                 gmWeaponLogicAttribute* attribute = nullptr);
  ~gmHomingMissileWeapon() override;

  // The flash follows the muzzle.
  void Update(float dt) override;
  // The flash ends and the target is cleared.
  void Reset() override;
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override;

  // The target handed to the next missile fired; may be null.
  void SetTarget(gmCreatureBase* target) { m_target = target; }
  gmCreatureBase* GetTarget() const { return m_target; }
  const FireBlock& GetFireBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetFireInstance() const { return m_fire; }

 private:
  FireBlock m_block;
  gmDataDrivenEffectInstance* m_fire;
  gmCreatureBase* m_target = nullptr;
};

static_assert(gmBlockMatches<gmHomingMissileWeapon::FireBlock>(s_FireEffectParametersDescription));
