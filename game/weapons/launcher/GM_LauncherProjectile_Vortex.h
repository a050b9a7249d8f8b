// The vortex cannon's shot: a ball rolling along the ground for 8 seconds that passes through the world and
// pulls (hit type 0x800, no damage) every creature whose body lies wholly within 22 units of it. The enemy
// knock-down drags its ragdolls along the vortex's pull positions.
#pragma once
#include "game/weapons/launcher/GM_LauncherProjectile.h"

class gmWeaponLogic2_Vortex;

class gmLauncherProjectile_Vortex : public gmLauncherProjectile {
 public:
  static constexpr float c_life = 8.0f;
  static constexpr float c_launchSpeed = 80.0f;
  static constexpr int c_pullHit = 0x800;
  // Player, enemy bodies and hit locations, the player's vehicle.
  static constexpr unsigned int c_pulled = 0x169;

  using gmLauncherProjectile::gmLauncherProjectile;
  ~gmLauncherProjectile_Vortex() override;

  bool Update(float dt) override;
  void UpdateEffects() override;
  // The looping "VortexCannon" for the vortex cannon, unless one plays.
  void InitEffects(int weaponType) override;
  void EndEffects() override;
  // The launcher base's, then the ball launched from there along the orientation's X axis at 80.
  void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
  // Age 0, the ball's motion ready (still along the launch's aim and speed), a playing loop stopped.
  void Init() override;
  // The vortex passes through the world.
  void SceneCollisionHandler(const plCollisionEvent&) override {}
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }

  // Younger than 8 seconds.
  bool IsActive() const { return m_age < c_life; }
  // Within the pull range of the ball (of the origin without a motion).
  bool IsInRange(const mlVector3D& position) const;
  // Where a dragged body is taken at pull time t (0 .. 1): about the centre at half the pull range, rising.
  mlVector3D GetVortexPullPosition(float t) const;

  float GetAge() const { return m_age; }
  float GetPullRange() const { return m_pullRange; }
  float GetSpinStep() const { return m_spinStep; }
  unsigned int GetLoopVoice() const { return m_loopVoice; }
  gmWeaponLogic2_Vortex* GetVortexLogic() const;

 private:
  void StopLoop();

  float m_age = 0.0f;
  float m_pullRange = 22.0f;
  float m_spinStep = 0.0f;
  float m_spinRate = 8.0f;
  float m_rise = 8.0f;
  unsigned int m_loopVoice = 0;
};
