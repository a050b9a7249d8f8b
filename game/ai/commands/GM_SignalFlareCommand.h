// Fires a signal flare: plays its animation and, at the animation's launch time (a time trigger of the
// actor's mixer; at once on a body without one), fires its weapon once; it ends with the animation. The
// launch is told on the debug output with where the flare leaves the muzzle:
// "gmSignalFlareCommand: <id> fires a flare at (x, y, z)".
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

#include <memory>

class gmActorWeapon;
class gmAnimationTimeTrigger;

class gmSignalFlareCommand : public gmCommandBase {
 public:
  struct FlareData {
    int anim = -1;
    gmActorWeapon* weapon = nullptr;
    // Played where the actor is as the flare leaves; 0: none.
    int fireSound = 0;
    // Seconds into the animation.
    float launchTime = 0.0f;
  };

  explicit gmSignalFlareCommand(gmActorSimple* actor);
  ~gmSignalFlareCommand() override;

  void Update(float dt) override;
  // False, changing nothing, while already active.
  bool StartCommand() override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override {}

  FlareData& Data() { return m_data; }
  int GetLaunchCount() const { return m_launches; }

 private:
  void Launch();

  FlareData m_data;
  std::unique_ptr<gmAnimationTimeTrigger> m_trigger;
  bool m_active = false;
  bool m_launched = false;
  int m_launches = 0;
};
