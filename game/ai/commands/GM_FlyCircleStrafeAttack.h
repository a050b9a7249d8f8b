// The flying attack that circles its enemy: the flyer keeps facing the enemy (at its record's turn rate),
// slides to its left or right about it at the distance and height it started at, pulled back onto that circle
// in proportion to its error, and fires its weapon once each shot cycle, until the strafing time has run out
// at a moment of clear shot, the clear shot is lost, its health falls below the boost fraction, or a wall
// lies within its braking distance aside; then it brakes to a stop. Modes: starting, strafing, stopping,
// stopped. Debug lines, with the creature's object id, as it starts and as it fires:
//   "gmFlyCircleStrafeAttack: <id> strafes at <top speed> for <seconds> s, sound <start>, engine <loop>"
//   "gmFlyCircleStrafeAttack: <id> fires at (x, y, z)"
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/commands/GM_FlyingHelper.h"

class gmActorWeapon;
class gmCreatureBase;

class gmFlyCircleStrafeAttack : public gmFlyingHelper, public gmAttackCommand {
 public:
  using StrafeMode = void (gmFlyCircleStrafeAttack::*)(float dt);

  // The wall test's swept sphere and the static scene it looks in.
  static constexpr float c_wallTestRadius = 3.0f;
  static constexpr int c_wallSceneTypes = 0x0F000000;

  gmFlyCircleStrafeAttack(gmActorSimple* actor, gmActorWeapon* weapon, const gmFlyCircleStrafeAttackStaticData* data);

  void Initialise() override;
  // False, and nothing starts, without an enemy.
  bool Start() override;
  void Update(float dt) override;
  void Stop();
  void SnapStop() override { Stop(); }
  bool IsActive() override;
  bool IsMoving() override { return IsActive(); }
  void DoFlyingMode(float dt) override;
  void UpdateVelocity(float dt) override;
  mlVector3D TotalVelocity(float dt) override;

  void StartingMode(float dt);
  void StrafingMode(float dt);
  void StoppingMode(float dt);
  void StoppedMode(float dt);

  const gmFlyCircleStrafeAttackStaticData* GetData() const { return m_strafeData; }
  gmActorWeapon* GetWeapon() const { return m_weapon; }
  gmCreatureBase* GetTarget() const { return m_target; }
  StrafeMode GetMode() const { return m_mode; }
  float GetRadius() const { return m_radius; }
  float GetHeight() const { return m_height; }
  float GetStrafeTimeLeft() const { return m_strafeTimeLeft; }
  float GetShotTimer() const { return m_shotTimer; }
  float GetBrakingDistance() const { return m_brakingDistance; }
  int GetShots() const { return m_shots; }
  int GetStarts() const { return m_starts; }

 private:
  // The knowledge model's shoot flag this frame.
  bool ShootFlag() const;
  bool WallAside() const;

  const gmFlyCircleStrafeAttackStaticData* m_strafeData;
  gmActorWeapon* m_weapon;
  gmCreatureBase* m_target = nullptr;
  StrafeMode m_mode = &gmFlyCircleStrafeAttack::StoppedMode;
  float m_radius = 0.0f;
  float m_height = 0.0f;
  float m_strafeTimeLeft = 0.0f;
  float m_shotTimer = 0.0f;
  float m_brakingDistance = 0.0f;
  bool m_hadClearShot = false;
  int m_shots = 0;
  int m_starts = 0;
};
