// A sniper rifle. The companion rifle (type 14) shoots at once when fired. The flying sniper's (type 39) sweeps a
// targeting beam that its owner switches on and steers through gun states, charges while the trigger is held and
// shoots on release. The beam runs from 3 units behind the muzzle to 500 ahead and rests on the first creature
// or wall it meets (never on a robot in stealth); its colour tells the charge while it rests on a creature.
//
// Gun states: 317 the beam's strength (0 to 1, 0 off); 1245 written, the point to aim the beam at, read, the
// beam's end as last found; 12349 read only, the creature the beam rests on (null for none).
#pragma once
#include "collision/PL_CollisionResult.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/weapons/GM_WeaponBase2.h"

#include <cstdint>

class gmCreatureBase;
class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmSniperRifleWeapon : public gmWeaponBase2 {
 public:
  static constexpr int c_gunStateBeamStrength = 317;
  static constexpr int c_gunStateBeamPoint = 1245;
  static constexpr int c_gunStateTarget = 12349;
  // The object types the targeting line meets, and those of them (the player, the sidekick, enemy bodies, hit
  // locations, the player's vehicle) whose owner it targets; the scene types that stop it.
  static constexpr int c_lineObjectTypes = 0x0D01116D;
  static constexpr int c_targetObjectTypes = 0x16D;
  static constexpr int c_lineSceneTypes = 0x0F000000;
  static constexpr float c_beamRange = 500.0f;
  static constexpr float c_beamBehind = 3.0f;
  // How far past a creature's surface the beam's end lies.
  static constexpr float c_beamIntoCreature = 1.5f;
  static constexpr float c_chargeRate = 0.5f;
  // The shooting animation darkens the beam while more than this of it remains.
  static constexpr float c_shootAnimationLeft = 0.0333f;

  // Laid out as the slots of the fire list (muzzle and charge-up).
  struct FireBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };
  // Laid out as the slots of the targeting beam's list; the colour slot holds the packed colour itself.
  struct BeamBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> emitPosition = mlVector3DZero;
    gmIntParameter color = 0;
  };

  // Any effect may be null (no such visual); `hasBeam` makes the targeting rifle (type 39).
  gmSniperRifleWeapon(const gmDataDrivenEffectHandle* muzzle, const gmDataDrivenEffectHandle* chargeUp,
                      const gmDataDrivenEffectHandle* beam, bool hasBeam);
  ~gmSniperRifleWeapon() override;

  void Update(float dt) override;
  int GetGunState(int key, gmWeaponState& state) const override;
  int SetGunState(int key, const gmWeaponState& state) override;
  void Reset() override;
  void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile) override;
  // The companion rifle shoots; the targeting rifle starts charging and answers true, firing nothing.
  bool Fire() override;
  // The companion rifle: 0, nothing changed. The targeting rifle: charge, rate and target cleared, then the
  // shot; 0 when no shot is free.
  int UnFire(float time) override;

  // Casts the line from `origin` along `direction` (unit length) out to `range`: `end` is where it stops.
  // True when a creature or the scene stopped it.
  bool UpdateTargetingBeam(const mlVector3D& origin, const mlVector3D& direction, float range, mlVector3D& end);

  bool HasBeam() const { return m_hasBeam; }
  float GetBeamStrength() const { return m_strength; }
  float GetCharge() const { return m_charge; }
  float GetChargeRate() const { return m_chargeRate; }
  gmCreatureBase* GetTarget() const { return m_target; }
  const mlVector3D& GetBeamEnd() const { return m_beamEnd; }
  std::uint32_t GetBeamColor() const { return static_cast<std::uint32_t>(m_beamBlock.color.Get()); }
  const FireBlock& GetMuzzleBlock() const { return m_muzzleBlock; }
  const BeamBlock& GetBeamBlock() const { return m_beamBlock; }
  gmDataDrivenEffectInstance* GetMuzzleInstance() const { return m_muzzle; }
  gmDataDrivenEffectInstance* GetChargeUpInstance() const { return m_chargeUp; }
  gmDataDrivenEffectInstance* GetBeamInstance() const { return m_beam; }

 private:
  // The owner's body plays the sniper's shooting animation forwards with more than a frame of it left.
  bool OwnerShooting() const;
  std::uint32_t BeamColor() const;

  FireBlock m_muzzleBlock;
  gmDataDrivenEffectInstance* m_muzzle = nullptr;
  FireBlock m_chargeUpBlock;
  gmDataDrivenEffectInstance* m_chargeUp = nullptr;
  BeamBlock m_beamBlock;
  gmDataDrivenEffectInstance* m_beam = nullptr;
  bool m_hasBeam;
  plCollisionResult m_sceneHit;
  float m_strength = 0.0f;
  float m_charge = 0.0f;
  float m_chargeRate = 0.0f;
  mlVector3D m_beamEnd = mlVector3DZero;
  bool m_hasAimPoint = false;
  mlVector3D m_aimPoint = mlVector3DZero;
  gmCreatureBase* m_target = nullptr;
};

static_assert(gmBlockMatches<gmSniperRifleWeapon::FireBlock>(s_FireEffectParametersDescription));
static_assert(gmBlockMatches<gmSniperRifleWeapon::BeamBlock>(s_SniperBeamEffectParametersDescription));
