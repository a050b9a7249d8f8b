// An impact that is one effect where a shot struck, turned to the surface, with a scorch on the ground: it
// plays for the life it is started with and then returns to its manager's pool. The missile, homing-missile
// and artillery families' impacts are this.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponImpactBase.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmWeaponEffectImpact : public gmWeaponImpactBase {
 public:
  // Laid out as the slots of the impact list.
  struct ImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorZ;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  // Without an effect (null) the impact shows nothing but still lives and scorches.
  explicit gmWeaponEffectImpact(const gmDataDrivenEffectHandle* effect);
  ~gmWeaponEffectImpact() override;

  // Life used up: the effect ends and false.
  bool Update(float dt) override;
  // Life −1 and the effect ends.
  void Reset() override;
  // The position and normal, the orientation turning Z onto the normal.
  void SetImpactData(const mlVector3D& position, const mlVector3D& normal);
  // Only the position.
  void SetPosition(const mlVector3D& position) { m_block.position = position; }
  // Lives `life` seconds; the effect starts and a scorch lights at the position.
  void Start(float life);

  float GetLifeLeft() const { return m_life; }
  const ImpactBlock& GetImpactBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetImpactInstance() const { return m_impact; }

 private:
  ImpactBlock m_block;
  gmDataDrivenEffectInstance* m_impact;
  float m_life = 0.0f;
};

static_assert(gmBlockMatches<gmWeaponEffectImpact::ImpactBlock>(s_WeaponImpactEffectParametersDescription));
