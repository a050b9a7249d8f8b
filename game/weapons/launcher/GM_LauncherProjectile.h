// The base of the launcher family's shots: a bullet effect that follows the motion, an optional looping
// voice, a collision sphere of 0.35 reporting through the launcher collision handler, and the standard hit
// (the manager's impact and a surface impact where it struck). The kinds change how a hit and a flight end.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmWeaponManagerBase2;
class plCollisionEvent;

class gmLauncherProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the charging-projectile list.
  struct BulletBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlVector3D> back = mlVector3D(-1.0f, 0.0f, 0.0f);
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<float> charge = 1.0f;
    gmStoredParameter<float> radius = 0.0f;
  };
  static constexpr float c_collisionRadius = 0.35f;
  // The hit code of a launcher shot's impact.
  static constexpr int c_hitCode = 8;
  // A bolt, scrambler or cannon shell ends once it has travelled this far.
  static constexpr float c_fizzleDistance = 300.0f;

  explicit gmLauncherProjectile(const gmDataDrivenEffectHandle* bullet);
  ~gmLauncherProjectile() override;

  // The base's: motion stopped, collision off, effects ended.
  void Reset() override;
  // The base update; the voice follows the motion; collision off once the flight is over.
  bool Update(float dt) override;
  void UpdateEffects() override;
  void EndEffects() override;
  bool CreateCollisionData(const qorString& materialName) override;
  // The base's, then the bullet effect started.
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  virtual void Init() {}
  virtual void SetChargePower(float) {}
  virtual float GetChargePower() const { return 1.0f; }
  virtual void SetVelocity(bool, const mlVector3D&) {}
  // The standard hit for all three.
  virtual void SceneCollisionHandler(const plCollisionEvent& event);
  virtual void ObjectCollisionHandler(const plCollisionEvent& event);
  virtual void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event);

  // Collision off; an impact event (hit position and normal, the motion's axis, hit code 8, the material's
  // surface flags) to the manager's ApplyImpact, then a surface impact.
  void StandardHit(const plCollisionEvent& event);
  // The manager of the weapon that fired (null without one).
  gmWeaponManagerBase2* GetManager() const;
  // The weapon type of that manager (-1 without one).
  int GetWeaponType() const;
  // The motion's distance travelled (artillery or straight motions; 0 for any other).
  float GetDistanceTravelled() const;
  // The event of a hit with the motion's axis as direction.
  gmSurfaceImpactManager::ImpactEvent HitEvent(const plCollisionEvent& event, int hitCode) const;

  const BulletBlock& GetBulletBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetBulletInstance() const { return m_bullet; }
  unsigned int GetVoice() const { return m_voice; }

 protected:
  BulletBlock m_block;
  gmDataDrivenEffectInstance* m_bullet;
  unsigned int m_voice = 0;
};

static_assert(gmBlockMatches<gmLauncherProjectile::BulletBlock>(s_ChargingProjectileEffectParametersDescription));
