// The heavy soldier's two missile launchers, fired in one firing animation: each ready launcher fires at its
// own release instant; one volley per start. Built not to make itself the actor's active command, it runs
// beside the actor's other commands and its owner updates it. Needs the actor's animation mixer.
#pragma once
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/commands/GM_WeaponInfo.h"

#include <vector>

class gmAttackHeavyGruntMissile : public gmAttackCommand {
 public:
  using Mode = void (gmAttackHeavyGruntMissile::*)(float dt);
  static constexpr int c_barrels = 2;
  // The mixer animation faded out as the volley starts, and over how long.
  static constexpr int c_fadedAnim = 21;
  static constexpr float c_fadeTime = 0.3f;

  struct Setup {
    std::vector<WeaponInfo> barrels = std::vector<WeaponInfo>(c_barrels);
    // The one firing animation of both launchers.
    int fireAnim = -1;
    // Kept for the owner; the command does not read them.
    int value0 = 0;
    int value1 = 0;
    int value2 = 0;
  };

  gmAttackHeavyGruntMissile(gmActorSimple* actor, bool makeActiveCommand);
  ~gmAttackHeavyGruntMissile() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode != nullptr && m_mode != &gmAttackHeavyGruntMissile::Mode_Null; }
  bool IsMoving() override { return false; }
  // Each barrel's trigger in the firing animation; one that cannot be made is fatal.
  void Initialise() override;
  // Starts a volley even while one runs.
  bool Start() override;
  virtual void Stop() {}

  Setup* GetSetup() const { return m_setup; }
  Mode GetMode() const { return m_mode; }
  int GetShotsFired() const { return m_shotsFired; }

  void Mode_Null(float dt);
  void Mode_ShootLoop(float dt);
  void Mode_AwaitWeaponReadyToFire(float dt);
  void Mode_AwaitReleaseTrigger(float dt);
  void Mode_AwaitAnimationFinished(float dt);

 private:
  Setup* m_setup;
  int m_shotsFired = 0;
  Mode m_mode = nullptr;
  bool m_makeActiveCommand;
};
