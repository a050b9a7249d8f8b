// The body every gun turret shares: two weapon slots (0 the main gun, 1 the second; empty until SetupWeapons
// fills them), a yaw disc turning about its Z axis and a gun pivot pitching about its Y axis, the facing they
// give, and what a destroyed turret does.
//
// Facing. The turret turns only while its creature enables aiming and has given it its traits: each update
// it steps its yaw and its pitch towards where its main gun's target lies from the pivot, each axis by at
// most the traits' turn speed times the frame time, and leaves an axis alone whose error is under 0.01 rad;
// it is on target when both errors left are under 0.01. A target on the pivot itself makes it face along X.
// The player's turret state snaps the facing instead (the whole turn at once). A body with the turret's
// figure turns the figure's "Disc_geo" and "Pivot" nodes; a body without one keeps the facing alone.
//
// Firing. `FireWeapon` fires a weapon slot that holds a weapon ready to fire, where its muzzle points, and
// answers whether a shot left; an empty slot answers false. A shot of the main gun restarts the recoil
// ("SHOOT") from its start; the second gun never moves it.
//
// Destruction. The first update after its health is gone registers the explosion's area damage at the body
// (radii 30 to 31, edge 5, full 25, "ExplosionBlast", sparing 0x105), once. A turret without a death command
// is marked dead 0.25 s later; one with a death command goes on updating while that plays.
//
// Without the turret's figure (a bare body) the guns' muzzles sit ahead of the body, one to each side, at gun
// height, and point along the facing.
#pragma once
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/actors/GM_ActorGruntForm.h"

#include <array>

class anAnimationActorNodeData;
class anAnimationController;
class mlTransform;
struct gmTurretTraits;

class gmActorTurretBase : public gmActorGruntForm {
 public:
  enum Weapon : int { Weapon_Main = 0, Weapon_Second = 1 };
  static constexpr int c_weaponCount = 2;
  static constexpr const char* c_weaponNodeNames[c_weaponCount] = {"RightForearm", "LeftForearm"};
  // Weapon n's muzzle on a bare body, in the frame of the facing: ahead, to the side (weapon 0 left of the
  // body's x axis, weapon 1 right of it) and up.
  static constexpr float c_muzzleAhead = 2.0f;
  static constexpr float c_muzzleSide = 1.0f;
  static constexpr float c_muzzleHeight = 3.0f;
  // What an axis leaves alone, and the main gun's first aim: this far ahead of the placement, this high.
  static constexpr float c_onTargetAngle = 0.01f;
  static constexpr float c_initialAimReach = 500.0f;
  static constexpr float c_initialAimHeight = 2.0f;
  static constexpr float c_deathDelay = 0.25f;
  // The explosion of a destroyed turret.
  static constexpr float c_blastStartRadius = 30.0f;
  static constexpr float c_blastEndRadius = 31.0f;
  static constexpr float c_blastEdgeDamage = 5.0f;
  static constexpr float c_blastFullDamage = 25.0f;
  static constexpr int c_blastIgnoreMask = 0x105;

  // One update's turn: the steps taken on each axis and whether it is then on target.
  struct TurnStep {
    float yawStep = 0.0f;
    float pitchStep = 0.0f;
    bool onTarget = false;
  };
  // The step from `facing` towards `desired` (their Y the pitch, Z the yaw) of at most `maxStep` an axis.
  static TurnStep StepTowards(const mlEulerAngles& facing, const mlEulerAngles& desired, float maxStep);

  explicit gmActorTurretBase(const gmActorTypeStaticData* staticData);
  ~gmActorTurretBase() override;

  void Startup() override;
  void Update(float dt) override;
  // Dead once marked so (its health gone is not enough: the explosion comes first).
  bool IsDead() const override { return gmActorSimple::IsDead(); }
  // Fills the weapon slots; the plain body has none.
  virtual void SetupWeapons() {}
  // Where the main gun wants the pivot to face: at its target from the pivot (along X when the target is on
  // the pivot), as a look-at turned about Y then Z.
  virtual void GetDesiredOrientation(const mlTransform& pivot, mlQuaternion& out) const;

  using gmActorGruntForm::GetWeapon;
  // The weapon of slot 0 or 1; null for an empty slot or any other index.
  gmActorWeapon* GetWeapon(int n) const;
  // Fires slot n where its muzzle points: false for an empty slot or a weapon not ready to fire, else
  // whether a shot left.
  bool FireWeapon(int n);
  // Steps the facing towards the main gun's target (see above); nothing unless aiming is enabled with traits.
  void UpdateTurret(float dt);
  // The whole turn to the Euler angles at once (roll dropped): the yaw to Z, the pitch to Y.
  void SnapTurretFacing(const mlEulerAngles& angles);
  // Both guns aim along the facing (gun 0 first).
  void AimWeapons();
  const mlEulerAngles& GetTurretFacing() const { return m_facing; }
  // Gun n's muzzle in the world and the way it points.
  mlVector3D GetMuzzlePosition(int n) const;
  mlQuaternion GetMuzzleOrientation(int n) const;
  // Where the pivot sits and how it is turned, in the world.
  mlTransform GetPivotTransform() const;
  // Times slot n was asked to fire while it held a weapon.
  int GetShotCount(int n) const { return n >= 0 && n < c_weaponCount ? m_shots[static_cast<std::size_t>(n)] : 0; }

  bool IsOnTarget() const { return m_onTarget; }
  bool IsAimingEnabled() const { return m_aimingEnabled; }
  void SetAimingEnabled(bool on) { m_aimingEnabled = on; }
  void SetTurretTraits(const gmTurretTraits* traits) { m_turretTraits = traits; }
  const gmTurretTraits* GetTurretTraits() const { return m_turretTraits; }
  float GetDeathTimer() const { return m_deathTimer; }
  int GetBlastsRegistered() const { return m_blasts; }
  int GetRecoilRestarts() const { return m_recoilRestarts; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  // Puts a weapon in slot n (the slot's old weapon is deleted); the body owns it.
  void SetWeapon(int n, gmActorWeapon* weapon);
  // The figure's nodes and the recoil controller (each null on a bare body).
  void FindTurretNodes(const char* pivotName, const char* discName, const char* shootName);
  void UpdateBody(float dt);

 private:
  void TurnNode(anAnimationActorNodeData* node, mlAxis axis, float angle);

  std::array<gmActorWeapon*, c_weaponCount> m_weapons{};
  std::array<int, c_weaponCount> m_shots{};
  mlEulerAngles m_facing = mlEulerAnglesZero;
  anAnimationActorNodeData* m_pivotNode = nullptr;
  anAnimationActorNodeData* m_discNode = nullptr;
  anAnimationController* m_shootController = nullptr;
  bool m_onTarget = false;
  float m_deathTimer = c_deathDelay;
  bool m_aimingEnabled = false;
  const gmTurretTraits* m_turretTraits = nullptr;
  int m_blasts = 0;
  int m_recoilRestarts = 0;
};
