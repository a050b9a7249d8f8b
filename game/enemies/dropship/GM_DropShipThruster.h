// One of the drop ship's twelve thrusters: where it sits on the body and where its jet points, the exhaust
// and flame effects that follow it (the flame's power set by the ship's motion), the explosion effect of the
// five that blow up with the ship, and for the six downward ones a ground probe that raises one surface
// impact where the jet meets the ground, then waits 180 frames.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"

#include <string>

class gmDataDrivenEffectInstance;

class gmDropShipThruster {
 public:
  // The jet's reach and the frames a thruster waits after an impact.
  static constexpr float c_dist = 50.0f;
  static constexpr int c_impactTimerMax = 180;
  // The collision scenes the probe asks: type bits 24 to 27.
  static constexpr int c_probeSceneMask = 0x0F000000;
  // The surface-impact kind of a jet on the ground.
  static constexpr int c_impactKind = 5;
  static constexpr const char* c_exhaustEffect = "Drop Ship Thruster Exhaust";
  static constexpr const char* c_fireEffectFormat = "Drop Ship Thruster Fire %s";
  static constexpr const char* c_explosionEffect = "Drop Ship Thruster Explosion";

  struct PositionalBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> scale = mlVector3D(1.0f, 1.0f, 1.0f);
  };
  struct FlameBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmFloatParameter radius = 0.0f;
    gmFloatParameter power = 0.0f;
  };

  gmDropShipThruster(const mlVector3D& offset, float mountAngle, const char* fireSuffix, bool explodes);
  // Deletes the three effect instances.
  ~gmDropShipThruster();
  gmDropShipThruster(const gmDropShipThruster&) = delete;
  gmDropShipThruster& operator=(const gmDropShipThruster&) = delete;

  void StartEffects();
  void EndEffects();
  // Starts the explosion (when the thruster has one) and ends the exhaust and flame.
  void Explode();
  // The world pose from the body's; copied into every effect block.
  void Place(const mlVector3D& bodyPosition, const mlQuaternion& bodyOrientation);
  void SetPower(float power) { m_flame.power = power; }
  void SetRadius(float radius) { m_flame.radius = radius; }
  // One frame of the ground probe.
  void UpdateImpact();

  const mlVector3D& GetOffset() const { return m_offset; }
  const mlQuaternion& GetMountRotation() const { return m_mount; }
  const mlVector3D& GetWorldPosition() const { return m_worldPosition; }
  const mlQuaternion& GetWorldOrientation() const { return m_worldOrientation; }
  float GetPower() const { return m_flame.power; }
  float GetRadius() const { return m_flame.radius; }
  bool IsImpactActive() const { return m_impactActive; }
  int GetImpactFrames() const { return m_impactFrames; }
  const std::string& GetFireEffectName() const { return m_fireName; }
  gmDataDrivenEffectInstance* GetExhaust() const { return m_exhaustEffect; }
  gmDataDrivenEffectInstance* GetFlame() const { return m_flameEffect; }
  gmDataDrivenEffectInstance* GetExplosion() const { return m_explosionEffect; }
  const FlameBlock& GetFlameBlock() const { return m_flame; }

 private:
  mlVector3D m_offset;
  mlQuaternion m_mount;
  mlVector3D m_worldPosition = mlVector3DZero;
  mlQuaternion m_worldOrientation = mlQuaternionIdentity;
  PositionalBlock m_exhaust;
  gmDataDrivenEffectInstance* m_exhaustEffect = nullptr;
  FlameBlock m_flame;
  gmDataDrivenEffectInstance* m_flameEffect = nullptr;
  PositionalBlock m_explosion;
  gmDataDrivenEffectInstance* m_explosionEffect = nullptr;
  std::string m_fireName;
  bool m_impactActive = false;
  int m_impactFrames = 0;
};
