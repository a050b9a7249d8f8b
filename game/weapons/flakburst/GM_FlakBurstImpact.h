// A flak shell's burst in the air: its effect, as wide as the burst's area damage, plays for the first burst
// effect's life and the impact goes back to its pool.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/weapons/managers/GM_WeaponImpactBase.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmFlakBurstImpact : public gmWeaponImpactBase {
 public:
  // Laid out as the slots of the charging impact list.
  struct BurstBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmFloatParameter charge = 1.0f;
    gmFloatParameter radius = 0.0f;
  };

  explicit gmFlakBurstImpact(const gmDataDrivenEffectHandle* burst);
  ~gmFlakBurstImpact() override;

  // True while life is left; at the end the effect ends.
  bool Update(float dt) override;
  // No life left (-1) and the effect ended.
  void Reset() override;
  // At the position, facing along X, as wide as the radius, at full charge, for `life` seconds.
  void Start(const mlVector3D& position, float radius, float life);

  float GetLifeLeft() const { return m_lifeLeft; }
  const BurstBlock& GetBurstBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetBurstInstance() const { return m_burst; }

 private:
  BurstBlock m_block;
  gmDataDrivenEffectInstance* m_burst;
  float m_lifeLeft = 0.0f;
};

static_assert(gmBlockMatches<gmFlakBurstImpact::BurstBlock>(s_ChargingWeaponImpactEffectParametersDescription));
