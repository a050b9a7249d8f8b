// Where a blaster's bullet struck: its impact effect, turned to the surface and sized by the shot's charge,
// plays for a set time and the impact goes back to its pool.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/weapons/managers/GM_WeaponImpactBase.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmMachineGunImpact : public gmWeaponImpactBase {
 public:
  // Laid out as the slots of the charging impact list.
  struct ImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorZ;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmFloatParameter charge = 1.0f;
    gmFloatParameter radius = 0.0f;
  };

  explicit gmMachineGunImpact(const gmDataDrivenEffectHandle* impact);
  ~gmMachineGunImpact() override;

  // True while time is left; at the end the effect ends.
  bool Update(float dt) override;
  void Reset() override;
  void SetImpactData(const mlVector3D& position, const mlVector3D& normal, float charge);
  void Start(float duration);

  float GetTimeLeft() const { return m_timeLeft; }
  const ImpactBlock& GetImpactBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetImpactInstance() const { return m_impact; }

 private:
  ImpactBlock m_block;
  gmDataDrivenEffectInstance* m_impact;
  float m_timeLeft = 0.0f;
};

static_assert(gmBlockMatches<gmMachineGunImpact::ImpactBlock>(s_ChargingWeaponImpactEffectParametersDescription));
