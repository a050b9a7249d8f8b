// Where a tractor beam touches: its impact effect plays for the effect's life and the impact goes back to its
// pool.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponImpactBase.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmTractorBeamImpact : public gmWeaponImpactBase {
 public:
  // Laid out as the slots of the impact list.
  struct ImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorZ;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  // The effect may be null (no impact visual).
  explicit gmTractorBeamImpact(const gmDataDrivenEffectHandle* impact);
  ~gmTractorBeamImpact() override;

  // True while life is left; at the end the effect ends.
  bool Update(float dt) override;
  // Life -1, the effect ended.
  void Reset() override;
  // Plays at `position` for `life` seconds.
  void Start(const mlVector3D& position, float life);

  float GetRemainingLife() const { return m_life; }
  mlVector3D GetPosition() const { return m_block.position; }
  const ImpactBlock& GetImpactBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetImpactInstance() const { return m_impact; }

 private:
  ImpactBlock m_block;
  gmDataDrivenEffectInstance* m_impact = nullptr;
  float m_life = -1.0f;
};

static_assert(gmBlockMatches<gmTractorBeamImpact::ImpactBlock>(s_WeaponImpactEffectParametersDescription));
