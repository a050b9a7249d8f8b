// Where a sniper shot struck: the impact effect at the spot for the effect's length, then back to the pool.
// Two shots at one spot make two flashes.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponImpactBase.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmSniperRifleImpact : public gmWeaponImpactBase {
 public:
  // Laid out as the slots of the impact list; only the position is written.
  struct ImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorZ;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  explicit gmSniperRifleImpact(const gmDataDrivenEffectHandle* impact);
  ~gmSniperRifleImpact() override;

  // True while life is left; at the end the effect ends.
  bool Update(float dt) override;
  void Reset() override;
  void Start(const mlVector3D& position, float life);

  float GetLifeLeft() const { return m_life; }
  const ImpactBlock& GetImpactBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetImpactInstance() const { return m_impact; }

 private:
  ImpactBlock m_block;
  gmDataDrivenEffectInstance* m_impact;
  float m_life = 0.0f;
};

static_assert(gmBlockMatches<gmSniperRifleImpact::ImpactBlock>(s_WeaponImpactEffectParametersDescription));
