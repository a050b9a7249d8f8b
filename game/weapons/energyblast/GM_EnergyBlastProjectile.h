// A laser bolt: flies straight with its glow, sounds its type's fire sounds as it leaves, drags its type's
// looping trail along, and ends glow and trail where it hits, starting the family's impact flash there.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"
#include "sound/game/GM_SoundID.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmEnergyBlastProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the projectile list.
  struct BulletBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlVector3D> back = mlVector3D(-1.0f, 0.0f, 0.0f);
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };
  static constexpr int c_firePriority = 5;

  // No glow without an effect.
  explicit gmEnergyBlastProjectile(const gmDataDrivenEffectHandle* bullet);
  ~gmEnergyBlastProjectile() override;

  // The base flight; the trail follows the bolt.
  bool Update(float dt) override;
  void UpdateEffects() override;
  // The fire sounds and trail of the weapon type `level`.
  void InitEffects(int level) override;
  // Glow ended, trail stopped.
  void EndEffects() override;
  void WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent& event) override;
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  unsigned int GetTrailVoice() const { return m_trailVoice; }
  const BulletBlock& GetBulletBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetBulletInstance() const { return m_bullet; }

 protected:
  // The looping trail (none for gmSoundID_None) started where the bolt is, in place of one still running;
  // none when no looping slot is free.
  void StartTrail(gmSoundID trail, int priority);

 private:
  // The hit, named in the debug output ("the world" or "an object" struck).
  void Impact(gmSurfaceImpactManager::ImpactEvent& event, const char* struck);

  BulletBlock m_block;
  gmDataDrivenEffectInstance* m_bullet = nullptr;
  unsigned int m_trailVoice = 0;
};

static_assert(gmBlockMatches<gmEnergyBlastProjectile::BulletBlock>(s_ProjectileEffectParametersDescription));
