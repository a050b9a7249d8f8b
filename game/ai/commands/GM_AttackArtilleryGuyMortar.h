// The artillery soldier's mortar: its two barrels fire one after the other, each once the barrel's weapon is
// ready, the reload time since the start has passed and the soldier may attack, at the release instant of
// the barrel's own firing animation (played at double speed). A squad attack order removes the spread of
// the next shot; otherwise the soldier's weapon error spreads it. Stop() only cuts the reload wait short.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/commands/GM_WeaponInfo.h"

#include <vector>

class gmAttackArtilleryGuyMortar : public gmAttackCommand {
 public:
  using Mode = void (gmAttackArtilleryGuyMortar::*)(float dt);
  static constexpr int c_barrels = 2;
  static constexpr float c_animSpeed = 2.0f;
  // The shot's voice, played three times.
  static constexpr int c_shotSound = 6;

  struct Setup {
    std::vector<WeaponInfo> barrels = std::vector<WeaponInfo>(c_barrels);
    // Kept for the owner; the command does not read them.
    int value0 = 0;
    int value1 = 0;
  };

  explicit gmAttackArtilleryGuyMortar(gmActorSimple* actor);
  ~gmAttackArtilleryGuyMortar() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode != nullptr && m_mode != &gmAttackArtilleryGuyMortar::Mode_Null; }
  bool IsMoving() override { return false; }
  // Each barrel's trigger; one that cannot be made is fatal.
  void Initialise() override;
  bool Start() override;
  virtual void Stop() { m_reloadTimer = 0.0f; }

  Setup* GetSetup() const { return m_setup; }
  Mode GetMode() const { return m_mode; }
  int GetShotIndex() const { return m_shotIndex; }
  float GetReloadTimer() const { return m_reloadTimer; }

  void Mode_Null(float dt);
  void Mode_ShootLoop(float dt);
  void Mode_AwaitWeaponReadyToFire(float dt);
  void Mode_AwaitReleaseTrigger(float dt);
  void Mode_AwaitAnimationFinished(float dt);

  // Seconds from the start before the first barrel may fire.
  static float g_reloadTime;

 private:
  Setup* m_setup;
  int m_shotIndex = 0;
  Mode m_mode = nullptr;
  mlVector3D m_fireOffset = mlVector3DZero;
  float m_reloadTimer = 0.0f;
};
