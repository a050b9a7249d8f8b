// A rocket's explosion where it struck: its effect turned to the surface, a boom, a camera shake and a scorch
// on the ground; it lives as long as its effect.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponImpactBase.h"

class gmDataDrivenEffectInstance;

class gmRocketLauncherImpact : public gmWeaponImpactBase {
 public:
  // Laid out as the slots of the impact list.
  struct ImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorZ;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };
  static constexpr const char* c_effectName = "RocketLauncher1Impact";

  // Asks the effect archive for the impact effect, whatever the level.
  gmRocketLauncherImpact();
  ~gmRocketLauncherImpact() override;

  bool Update(float dt) override;
  void Reset() override;
  void SetImpactData(const mlVector3D& position, const mlVector3D& normal);
  // The effect's length (the fallback without one), the boom, the shake, the effect and the scorch.
  void Start(float fallbackTime);

  float GetTimeLeft() const { return m_timeLeft; }
  const ImpactBlock& GetImpactBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetImpactInstance() const { return m_impact; }

 private:
  ImpactBlock m_block;
  gmDataDrivenEffectInstance* m_impact = nullptr;
  float m_timeLeft = 0.0f;
};

static_assert(gmBlockMatches<gmRocketLauncherImpact::ImpactBlock>(s_WeaponImpactEffectParametersDescription));
