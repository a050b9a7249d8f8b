// A laser bolt's impact flash where it struck, playing for exactly the length of its effect. The beam families'
// flashes (the electric arc, the plasma cannons, the tractor beam), the sniper rifle's and the boss cannons'
// impacts are this too.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponImpactBase.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmWeaponImpactPool;

class gmEnergyBlastImpact : public gmWeaponImpactBase {
 public:
  // Laid out as the slots of the impact list; the position is written, the orientation by those who turn the
  // flash to the surface.
  struct ImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorZ;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  explicit gmEnergyBlastImpact(const gmDataDrivenEffectHandle* impact);
  ~gmEnergyBlastImpact() override;

  bool Update(float dt) override;
  void Reset() override;
  // The flash at the position for `time` seconds.
  void Start(const mlVector3D& position, float time);
  void SetOrientation(const mlQuaternion& orientation) { m_block.orientation = orientation; }

  float GetTimeLeft() const { return m_timeLeft; }
  // Whether an active flash of `pool` (all of them this class) with time left lies within `spacing` of
  // `position` on every axis: the beams that touch the same place frame after frame flash there once.
  static bool LiveFlashNear(const gmWeaponImpactPool& pool, const mlVector3D& position, float spacing);
  const ImpactBlock& GetImpactBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetImpactInstance() const { return m_impact; }

 private:
  ImpactBlock m_block;
  gmDataDrivenEffectInstance* m_impact;
  float m_timeLeft = 0.0f;
};

static_assert(gmBlockMatches<gmEnergyBlastImpact::ImpactBlock>(s_WeaponImpactEffectParametersDescription));
