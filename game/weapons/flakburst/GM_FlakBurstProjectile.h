// A flak shell: it flies under the flak-burst motion with two collision volumes, its small body and a
// proximity sensor about it that widens from 1.0 to 40.0 at 15.0 a second and reacts to enemies only. A
// contact of either, or the end of the range, detonates it: in the frame of the burst it registers its area
// damage, starts its burst through the manager and stops colliding; it then lingers until the area damage
// or its motion ends it.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class gmWeaponEmptyCollisionHandler;
class gmWeaponLogic2_FlakBurst;
class plCollisionModelSphere;

class gmFlakBurstProjectile : public gmWeaponProjectileBase2 {
 public:
  // Laid out as the slots of the rocket projectile list.
  struct ShellBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> forward = mlVectorX;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> curvePosition = mlVector3DZero;
    gmStoredParameter<mlVector3D> curveDirection = mlVectorX;
  };
  static constexpr float c_bodyRadius = 0.2f;
  static constexpr float c_sensorStartRadius = 1.0f;
  static constexpr float c_sensorMaxRadius = 40.0f;
  // How fast the sensor widens, units a second.
  static constexpr float c_sensorGrowth = 15.0f;

  explicit gmFlakBurstProjectile(const gmDataDrivenEffectHandle* shell);
  // Deletes the sensor's helper and handler, then its sphere.
  ~gmFlakBurstProjectile() override;

  // True while the shell stays in the active list: the sensor follows and widens, and the burst happens in
  // the frame the motion detonates.
  bool Update(float dt) override;
  void UpdateEffects() override;
  // The launch sound at the shell, whatever the level.
  void InitEffects(int level) override;
  // The shell's effect ends; the sensor and then the body stop colliding.
  void EndEffects() override;
  // The body (a sphere of 0.2 with the named material) and the sensor (its own sphere of 1.0 with the
  // creature detector's material); false when the body could not be made.
  bool CreateCollisionData(const qorString& materialName) override;
  // The flight starts along the orientation at the motion's speed, with the sensor at 1.0 on the shell.
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;

  gmWeaponLogic2_FlakBurst* GetFlakLogic() const;
  gmWeaponEmptyCollisionHandler* GetBodyHandler() const;
  plCollisionHelper* GetSensorHelper() const { return m_sensorHelper; }
  gmWeaponEmptyCollisionHandler* GetSensorHandler() const { return m_sensorHandler; }
  // The sensor's radius now; 0 without a sensor.
  float GetSensorRadius() const;
  const ShellBlock& GetShellBlock() const { return m_block; }
  gmDataDrivenEffectInstance* GetShellInstance() const { return m_shell; }
  unsigned int GetVoice() const { return m_voice; }

 private:
  void Burst();
  void DisableSensor();

  ShellBlock m_block;
  gmDataDrivenEffectInstance* m_shell;
  // No voice of its own: the launch sound is a one-shot.
  unsigned int m_voice = 0;
  plCollisionHelper* m_sensorHelper = nullptr;
  gmWeaponEmptyCollisionHandler* m_sensorHandler = nullptr;
  plCollisionModelSphere* m_sensorModel = nullptr;
};

static_assert(gmBlockMatches<gmFlakBurstProjectile::ShellBlock>(s_RocketProjectileEffectParametersDescription));
