// A blaster lent to a robot: fires a bullet at each Fire, or (the super-heavy blaster) charges while held,
// with its charge-up effect, a rising loop and a growing shake, and fires on release. Its muzzle flash follows
// the gun.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/weapons/GM_WeaponBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmMachineGunWeapon : public gmWeaponBase2 {
 public:
  // Laid out as the slots of the charging fire list.
  struct MuzzleBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmFloatParameter charge = 1.0f;
    gmFloatParameter radius = 0.0f;
  };

  // The charge above which the gun shakes the world, and the shake's ranges.
  static constexpr float c_shakeCharge = 0.25f;
  static constexpr float c_shakeNear = 20.0f;
  static constexpr float c_shakeFar = 25.0f;

  // Either effect may be null (no such visual).
  gmMachineGunWeapon(const gmDataDrivenEffectHandle* muzzle, bool firesOnPress,
                     const gmDataDrivenEffectHandle* chargeUp);
  ~gmMachineGunWeapon() override;

  void Update(float dt) override;
  // Ends both effects and the charging loop; the charging flag stays.
  void Reset() override;
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override;
  void SetCharge(float charge) override { m_charge = charge; }
  // A press weapon fires at once; the charge weapon starts charging (once) and answers true.
  bool Fire() override;
  // The charge weapon's release: the shot leaves. False when it was not charging or no bullet is free.
  int UnFire(float time) override;

  bool FiresOnPress() const { return m_firesOnPress; }
  bool IsCharging() const { return m_charging; }
  float GetCharge() const { return m_charge; }
  unsigned int GetChargingSound() const { return m_chargingSound; }
  const MuzzleBlock& GetMuzzleBlock() const { return m_muzzleBlock; }
  const MuzzleBlock& GetChargeUpBlock() const { return m_chargeUpBlock; }
  gmDataDrivenEffectInstance* GetMuzzleInstance() const { return m_muzzle; }
  gmDataDrivenEffectInstance* GetChargeUpInstance() const { return m_chargeUp; }

 private:
  void StopChargingSound();

  MuzzleBlock m_muzzleBlock;
  gmDataDrivenEffectInstance* m_muzzle = nullptr;
  MuzzleBlock m_chargeUpBlock;
  gmDataDrivenEffectInstance* m_chargeUp = nullptr;
  bool m_firesOnPress;
  bool m_charging = false;
  float m_charge = 1.0f;
  unsigned int m_chargingSound = 0;
};

static_assert(gmBlockMatches<gmMachineGunWeapon::MuzzleBlock>(s_ChargingFireEffectParametersDescription));
