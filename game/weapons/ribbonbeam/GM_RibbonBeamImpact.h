// A flash where a ribbon beam touches something, playing for the length of its effect.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponImpactBase.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmRibbonBeamImpact : public gmWeaponImpactBase {
 public:
  // Laid out as the slots of the impact list; only the position is written.
  struct ImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorZ;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  explicit gmRibbonBeamImpact(const gmDataDrivenEffectHandle* impact);
  ~gmRibbonBeamImpact() override;

  // The life runs down; at 0 the effect ends and the impact is done.
  bool Update(float dt) override;
  void Reset() override;
  // The flash at the position for `life` seconds.
  void Start(const mlVector3D& position, float life);

  float GetLife() const { return m_life; }
  const mlVector3D& GetPosition() const { return m_block.position; }
  gmDataDrivenEffectInstance* GetInstance() const { return m_impact; }

 private:
  ImpactBlock m_block;
  gmDataDrivenEffectInstance* m_impact;
  float m_life = 0.0f;
};

static_assert(gmBlockMatches<gmRibbonBeamImpact::ImpactBlock>(s_WeaponImpactEffectParametersDescription));
