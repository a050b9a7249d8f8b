// The plain launcher impact: its effect where the shot struck, turned to the surface, for the time it is
// started with. The impact gun writes its "Charge" (0.5 for a hit, 1.0 for a burst).
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/launcher/GM_LauncherImpact.h"

class gmDataDrivenEffectHandle;

class gmLauncherImpactBasic : public gmLauncherImpact {
 public:
  // Laid out as the slots of the charging weapon-impact list.
  struct ImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorZ;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<float> charge = 1.0f;
    gmStoredParameter<float> radius = 0.0f;
  };

  explicit gmLauncherImpactBasic(const gmDataDrivenEffectHandle* effect);

  void Start(float duration, const mlVector3D& position, const mlQuaternion& orientation) override;
  // The event's normal; the value is not used.
  void SetExtraData(gmSurfaceImpactManager::ImpactEvent& event, float value) override;
  void SetCharge(float charge) { m_block.charge = charge; }

  const ImpactBlock& GetImpactBlock() const { return m_block; }

 private:
  ImpactBlock m_block;
};

static_assert(gmBlockMatches<gmLauncherImpactBasic::ImpactBlock>(s_ChargingWeaponImpactEffectParametersDescription));
