// The shield-arm soldier's fight standing: its two arm lasers fire on time triggers of its looping firing
// animation, each row at its own time into every pass (the right arm at the pass's start, the left 0.1 s
// later), when the creature may shoot and the weapon is ready and permitted; a row that may not fire waits for
// a later pass. The animation speeds up by 0.2 a second to 1.3 times its speed, so the passes come ever
// faster, and the body keeps turning towards where its opponent was last known, at most at the record's turn
// rate. It never ends by itself: its caller stops it.
#pragma once
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/commands/GM_WeaponInfo.h"

#include <vector>

class gmAttackShieldArmLasers : public gmAttackCommand {
 public:
  using Mode = void (gmAttackShieldArmLasers::*)(float dt);

  static constexpr int c_rows = 2;
  static constexpr float c_speedGain = 0.2f;
  static constexpr float c_topSpeed = 1.3f;

  struct LaserData {
    std::vector<WeaponInfo> weapons = std::vector<WeaponInfo>(c_rows);
    // -1: none (no firing animation: the command never fires).
    int fireAnim = -1;
    int stopAnim = -1;
    float turnRate = 1.5707964f;
  };

  gmAttackShieldArmLasers(gmActorSimple* actor, bool becomesActiveCommand);
  ~gmAttackShieldArmLasers() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode != nullptr && m_mode != &gmAttackShieldArmLasers::Mode_Null; }
  bool IsMoving() override { return m_mode == &gmAttackShieldArmLasers::Mode_AwaitReleaseTrigger; }
  // A trigger on the firing animation for each row; one that cannot be made is fatal.
  void Initialise() override;
  bool Start() override;
  bool Stopping() override { return true; }
  void Stop() { SnapStop(); }

  void Mode_Null(float dt);
  void Mode_AwaitWeaponReadyToFire(float dt);
  void Mode_AwaitReleaseTrigger(float dt);

  LaserData* GetData() const { return m_data; }
  Mode GetMode() const { return m_mode; }
  bool BecomesActiveCommand() const { return m_becomesActiveCommand; }
  float GetFiringSpeed() const { return m_firingSpeed; }
  // The lasers fired since construction.
  int GetShotsFired() const { return m_shotsFired; }

 private:
  void UpdateFacing(float dt);

  LaserData* m_data;
  Mode m_mode = nullptr;
  bool m_becomesActiveCommand;
  float m_lastAnimTime = 0.0f;
  float m_firingSpeed = 1.0f;
  int m_shotsFired = 0;
};
