// An actor weapon that lobs its projectiles on an arc: it solves the launch speed and elevation that reach
// the target (moved by a random or a chosen offset) and tilts the muzzle by the elevation.
#pragma once
#include "game/ai/commands/GM_ActorWeapon.h"

class gmWeaponLogicAttributeArtillery;

class gmActorWeaponBallistic : public gmActorWeapon {
 public:
  static constexpr float c_nearSpeed = 60.0f;
  static constexpr float c_farSpeed = 150.0f;
  static constexpr float c_nearRange = 1000.0f;
  static constexpr float c_gravity = -9.8f;
  // The launch speed chosen by range.
  static constexpr float c_automaticSpeed = -1.0f;

  using gmActorWeapon::gmActorWeapon;

  void Aim() override;
  virtual void Aim(const mlVector3D& offset, const mlQuaternion& rotation);
  virtual void Aim(const mlVector3D& offset, const mlQuaternion& rotation, float startingSpeed);

  void EnableAlternativeTargetOffset(bool enable) { m_useAlternativeTargetOffset = enable; }
  void SetAlternativeTargetOffset(const mlVector3D& offset) { m_alternativeTargetOffset = offset; }
  void SetRandomiseTargetInRange(float range) { m_randomiseRange = range; }
  void SetLaunchSpeed(float speed) { m_launchSpeed = speed; }
  void SetApplyBaseRotation(bool apply) { m_applyBaseRotation = apply; }
  void SetApplyElevation(bool apply) { m_applyElevation = apply; }
  // Aims, then the muzzle's forward axis.
  mlVector3D GetLaunchDirection();
  float GetElevation() const { return m_elevation; }

  // Solves the arc from the launch point to the aim point: sets the elevation and writes the launch speed
  // into the attribute's starting speed. A point straight above or below is reached by the vertical speed
  // alone.
  void SolveArc(const mlVector3D& launch, const mlVector3D& aim);

 private:
  gmWeaponLogicAttributeArtillery* Artillery() const;
  mlVector3D AimOffset() const;
  void AimWithWorldSpaceTransform();

  float m_elevation = -45.0f;
  float m_randomiseRange = 0.0f;
  mlVector3D m_alternativeTargetOffset = mlVector3DZero;
  bool m_useAlternativeTargetOffset = false;
  float m_launchSpeed = c_automaticSpeed;
  bool m_applyBaseRotation = true;
  bool m_applyElevation = true;
};
