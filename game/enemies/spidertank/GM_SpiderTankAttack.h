// The spider tank's heavy-gun shot: the body turns a side to the enemy, "Shoot" plays, the gun fires at its
// fire time and is let go between 2.45 and 2.65 s into the clip (at once when the shot failed), and the clip's
// end clears the body's big-shot timer. Sounds may be set at times of the clip (the tank sets none: its
// footsteps come from the clip's events).
#pragma once
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/enemies/spidertank/GM_SpiderTankClipSounds.h"

#include <cstdint>

class anAnimationController;
class gmActorSpiderTank;
class gmActorWeapon;

class gmSpiderTankAttack : public gmAttackCommand {
 public:
  static constexpr float c_releaseStart = 2.45f;
  static constexpr float c_releaseEnd = 2.65f;

  struct Settings {
    gmActorWeapon* weapon = nullptr;
    float fireTime = 0.0f;
    // Sounds at times of the clip (none for the tank).
    gmSpiderTankClipSounds sounds;
    std::int16_t controllerIndex = -1;
  };

  explicit gmSpiderTankAttack(gmActorSimple* actor);
  ~gmSpiderTankAttack() override;

  void Update(float dt) override;
  // Stops the clip; the command stays active until its next update finds the clip finished.
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override;
  // False (nothing changes) when the body may not start a heavy-gun shot now.
  bool Start() override;

  Settings* GetSettings() { return m_settings; }
  bool HasFired() const { return m_fired; }
  bool IsReleased() const { return m_released; }
  anAnimationController* GetClip() const { return m_clip; }

 private:
  gmActorSpiderTank* Tank() const;

  bool m_active = false;
  bool m_fired = false;
  bool m_released = true;
  Settings* m_settings;
  anAnimationController* m_clip = nullptr;
};
