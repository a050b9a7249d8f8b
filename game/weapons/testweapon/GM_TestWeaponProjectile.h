// The test weapon's bolt: a straight shot whose one effect, shared by every bolt of every manager, follows it.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;

class gmTestWeaponProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of its one-entry list.
  struct PositionBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
  };
  static constexpr const char* c_effectName = "TestWeapon";
  static const gmDataDrivenEffectHandle* s_projectileEffect;
  static const gmParameterDescription s_projectileEffectParametersDescription[];

  gmTestWeaponProjectile();
  ~gmTestWeaponProjectile() override;

  // While the bolt flies its effect is where it is.
  bool Update(float dt) override;
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  // The shared effect, fetched once (later managers reuse it) and forgotten at shutdown.
  static void CreateVisualEffects();
  static void DeleteVisualEffects();

  const PositionBlock& GetBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetEffectInstance() const { return m_effect; }

 private:
  PositionBlock m_block;
  gmDataDrivenEffectInstance* m_effect;
};
