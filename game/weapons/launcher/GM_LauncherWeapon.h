// The launcher family's weapon. Most types fire at once; the charging ones (release-on-fire off: the
// cannon, the dark vitrion and the ultimate secondary weapon) start charging on Fire, are fed their charge
// each frame, shake the camera as it builds and fire one shot carrying it on UnFire. The arc-aiming types
// lift their shot's arc.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/GM_WeaponBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmLauncherWeapon : public gmWeaponBase2 {
 public:
  // Laid out as the slots of the charging-fire list.
  struct FireBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<float> charge = 1.0f;
    gmStoredParameter<float> radius = 0.0f;
  };
  static constexpr float c_minCharge = 0.1f;
  static constexpr float c_maxCharge = 1.0f;
  // The camera shakes once the charge passes this.
  static constexpr float c_shakeCharge = 0.3f;
  static constexpr float c_shakeNear = 20.0f;
  static constexpr float c_shakeFar = 25.0f;
  // The charge sounds' pan angles, left and right.
  static constexpr float c_leftPan = 1.8f;
  static constexpr float c_rightPan = 4.5f;

  // The charge effect may be null (no charge instance then); the muzzle instance always exists.
  gmLauncherWeapon(const gmDataDrivenEffectHandle* charge, const gmDataDrivenEffectHandle* muzzle);
  ~gmLauncherWeapon() override;

  void Update(float dt) override;
  void Reset() override;
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override;
  // Kept within 0.1 .. 1.0.
  void SetCharge(float charge) override;
  // Fires at once with release-on-fire; otherwise starts charging (true).
  bool Fire() override;
  // Releases a charged shot: non-zero when one left.
  int UnFire(float time) override;
  virtual void SetChargePerSecond(float rate) { m_chargePerSecond = rate; }

  void SetReleaseOnFire(bool release) { m_releaseOnFire = release; }
  void SetChargeShakeScale(float scale) { m_chargeShakeScale = scale; }
  void SetArcAim(bool arc) { m_arcAim = arc; }
  void SetInheritOwnerVelocity(bool inherit) { m_inheritOwnerVelocity = inherit; }

  bool GetReleaseOnFire() const { return m_releaseOnFire; }
  bool IsCharging() const { return m_charging; }
  float GetChargeTime() const { return m_chargeTime; }
  float GetCharge() const { return m_charge; }
  float GetChargePerSecond() const { return m_chargePerSecond; }
  float GetChargeShakeScale() const { return m_chargeShakeScale; }
  bool GetArcAim() const { return m_arcAim; }
  const FireBlock& GetChargeBlock() const { return m_chargeBlock; }
  const FireBlock& GetMuzzleBlock() const { return m_muzzleBlock; }
  gmDataDrivenEffectInstance* GetChargeInstance() const { return m_chargeInstance; }
  gmDataDrivenEffectInstance* GetMuzzleInstance() const { return m_muzzleInstance; }

 private:
  void WriteGun(FireBlock& block) const;

  FireBlock m_chargeBlock;
  gmDataDrivenEffectInstance* m_chargeInstance = nullptr;
  FireBlock m_muzzleBlock;
  gmDataDrivenEffectInstance* m_muzzleInstance;
  bool m_releaseOnFire = true;
  bool m_charging = false;
  float m_chargeTime = 0.0f;
  float m_charge = 0.0f;
  float m_chargePerSecond = 0.25f;
  float m_chargeShakeScale = 1.0f;
  bool m_inheritOwnerVelocity = false;
  bool m_arcAim = false;
};

static_assert(gmBlockMatches<gmLauncherWeapon::FireBlock>(s_ChargingFireEffectParametersDescription));
