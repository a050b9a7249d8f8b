// The cluster-rocket launcher: one Fire launches a salvo of up to six rockets from the muzzle, spread by the
// salvo table about their common line (one rocket flies straight), with one launch sound and one shake.
#pragma once
#include "game/weapons/GM_WeaponBase2.h"

class gmRocketLauncherWeapon : public gmWeaponBase2 {
 public:
  static constexpr int c_maxRocketsPerShot = 6;
  static constexpr float c_launchShakeRange = 20.0f;

  ~gmRocketLauncherWeapon() override = default;

  void Reset() override {}
  // The whole salvo, or (too few rockets free) nothing at all and false. No rockets per shot: true.
  bool Fire() override;
  // One rocket of a salvo: the first of the shot plays the launch sound and shakes the world; the rocket
  // starts at the position and twists at the rate, phase (2 pi times the fraction) and radius.
  virtual void InitialiseProjectileForFiringB(gmWeaponProjectileBase2* projectile, mlVector3D position,
                                              mlQuaternion orientation, mlVector3D direction, float spinRate,
                                              float phaseFraction, float radius);
  // 0 to 6 (the salvo table has no row for more: above 6 is taken as 6).
  void SetRocketsPerShot(int count);
  int GetRocketsPerShot() const { return m_rocketsPerShot; }

 private:
  int m_rocketsPerShot = 4;
  bool m_launchSoundPlayed = false;
};
