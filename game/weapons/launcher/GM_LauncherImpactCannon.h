// The cannon's blast: a sphere that grows from "RadiusMin" × charge at 15 units a second and ends past
// "RadiusMax" × charge, hurting each creature or object it reaches once (16 at most) by the ring it lies in.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/launcher/GM_LauncherAreaImpact.h"

class gmDataDrivenEffectHandle;
class gmWeaponDamageAttribute_Cannon;

class gmLauncherImpactCannon : public gmLauncherAreaImpact {
 public:
  struct ImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorZ;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<float> charge = 1.0f;
    gmStoredParameter<float> radius = 0.0f;
  };
  static constexpr float c_growthRate = 15.0f;
  // The hit types of the inner rings and of the outer one (a push without damage).
  static constexpr int c_blastHit = 0x10;
  static constexpr int c_pushHit = 0x100;

  explicit gmLauncherImpactCannon(const gmDataDrivenEffectHandle* effect);

  // Grows while within "RadiusMax" × charge; false (collision off) once beyond.
  bool Update(float dt) override;
  void Reset() override;
  void Start(float duration, const mlVector3D& position, const mlQuaternion& orientation) override;
  void HitCreatureBase(const plCollisionEvent& event, gmCreatureBase* creature) override;
  void HitTakeDamageBase(const plCollisionEvent& event, gmTakeDamageBase* taker) override;

  // Not owned (the weapon attribute's "Damage2").
  void SetDamageAttribute(const gmWeaponDamageAttribute_Cannon* attribute) { m_damage = attribute; }
  // The damage and hit type at `d` beyond the blast's centre; false outside every ring (`inner` only: the two
  // inner rings).
  bool Rate(float d, bool inner, float& damage, int& hit) const;
  const ImpactBlock& GetImpactBlock() const { return m_block; }

 private:
  ImpactBlock m_block;
  const gmWeaponDamageAttribute_Cannon* m_damage = nullptr;
};

static_assert(gmBlockMatches<gmLauncherImpactCannon::ImpactBlock>(s_ChargingWeaponImpactEffectParametersDescription));
