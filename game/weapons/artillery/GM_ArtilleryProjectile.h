// A lobbed shell: moved by the artillery motion, trailing its effect (spinning, for the grenades) and, for the
// mortars and flares, a whistle whose pitch falls as the shell speeds up. Its collision handler bounces, rests
// or detonates it; its fuse detonates it where it lies. A detonated shell is freed when its area damage ends
// (the boss's mortar shell once its trail has faded too).
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmArtilleryCollisionHandler;
class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmWeaponLogicArtillery;

class gmArtilleryProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the projectile list.
  struct ShellBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlVector3D> back = mlVector3D(-1.0f, 0.0f, 0.0f);
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };
  static constexpr float c_collisionRadius = 0.5f;
  // The spin each effect update adds at launch, radians.
  static constexpr float c_launchSpinStep = 0.3f;
  // The whistle's pitch follows speeds from this on.
  static constexpr float c_pitchSpeed = 50.0f;

  explicit gmArtilleryProjectile(const gmDataDrivenEffectHandle* shell);
  ~gmArtilleryProjectile() override;

  // True while the shell stays in the active list; a flying shell's fuse is checked.
  bool Update(float dt) override;
  void UpdateEffects() override;
  // The launch and flight sounds of the weapon type.
  void InitEffects(int weaponType) override;
  // The trail ends and the flight sound stops.
  void EndEffects() override;
  bool CreateCollisionData(const qorString& materialName) override;
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  // The flight starts and the shell is launched with its fuse primed.
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  // Into the collision handler, when there is one.
  void SetReboundAngle(float angle);
  // The fuse ran out: area damage where the shell is, collision off, the impact, the broadcast; the fuse is
  // primed again. Nothing while fuse time is left.
  void DetonateLogic();

  gmWeaponLogicArtillery* GetArtilleryLogic() const;
  gmArtilleryCollisionHandler* GetArtilleryHandler() const;
  void SetSpins(bool spins) { m_spins = spins; }
  bool Spins() const { return m_spins; }
  float GetSpinStep() const { return m_spinStep; }
  void SetSpinStep(float step) { m_spinStep = step; }
  float GetFlightPitch() const { return m_flightPitch; }
  // The pitch last sent to the flight voice.
  float GetSentPitch() const { return m_sentPitch; }
  unsigned int GetFlightVoice() const { return m_flightVoice; }
  const ShellBlock& GetShellBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetShellInstance() const { return m_shell; }
  // The weapon type of the manager that fired it; -1 without one.
  int GetWeaponType() const;

 private:
  void StartFlightVoice(gmSoundID sound);
  void StopFlightVoice();

  ShellBlock m_block;
  gmDataDrivenEffectInstance* m_shell;
  unsigned int m_flightVoice = 0;
  float m_flightPitch = 1.0f;
  float m_sentPitch = 1.0f;
  bool m_spins = false;
  float m_spinStep = 0.0f;
};

static_assert(gmBlockMatches<gmArtilleryProjectile::ShellBlock>(s_ProjectileEffectParametersDescription));
