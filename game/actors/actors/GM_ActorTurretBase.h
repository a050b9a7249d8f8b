// The body of a gun turret. Least form: the grunt's body with two guns of the laser-turret weapon type on its
// forearms ("RightForearm" weapon 0, "LeftForearm" weapon 1; mounted once the level's weapon system lends that
// type), both pointing along the turret's facing. The facing is the body's placed heading until something snaps
// it; the guns' muzzles sit ahead of the body, one to each side, at gun height.
#pragma once
#include "foundation/maths/ML_EulerAngles.h"
#include "game/actors/actors/GM_ActorGruntForm.h"

#include <array>

class gmActorTurretBase : public gmActorGruntForm {
 public:
  static constexpr int c_weaponCount = 2;
  static constexpr const char* c_weaponNodeNames[c_weaponCount] = {"RightForearm", "LeftForearm"};
  // Weapon n's muzzle in the frame of the facing: ahead, to the side (weapon 0 left of the body's x axis,
  // weapon 1 right of it) and up.
  static constexpr float c_muzzleAhead = 2.0f;
  static constexpr float c_muzzleSide = 1.0f;
  static constexpr float c_muzzleHeight = 3.0f;

  explicit gmActorTurretBase(const gmActorTypeStaticData* staticData);
  ~gmActorTurretBase() override;

  using gmActorGruntForm::GetWeapon;
  // Gun 0 or 1; null for any other index.
  gmActorWeapon* GetWeapon(int n) const;
  // Fires gun 0 or 1 (the weapon system's shot once the gun is mounted); any other index does nothing.
  void FireWeapon(int n);
  // Points the turret along the Euler angles (roll dropped): the body turns to the yaw, the guns take the
  // pitch too.
  void SnapTurretFacing(const mlEulerAngles& angles);
  // Both mounted guns aim along the facing (gun 0 first).
  void AimWeapons();
  const mlEulerAngles& GetTurretFacing() const { return m_facing; }
  // Gun n's muzzle in the world (the body's place without gun n) and the way it points.
  mlVector3D GetMuzzlePosition(int n) const;
  mlQuaternion GetMuzzleOrientation(int n) const;
  int GetShotCount(int n) const { return n >= 0 && n < c_weaponCount ? m_shots[static_cast<std::size_t>(n)] : 0; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;

 private:
  std::array<gmActorWeapon*, c_weaponCount> m_weapons{};
  std::array<int, c_weaponCount> m_shots{};
  mlEulerAngles m_facing = mlEulerAnglesZero;
};
