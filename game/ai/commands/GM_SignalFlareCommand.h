// Fires a signal flare: plays its clip and, at the record's fire time into it (a time trigger of the actor's
// mixer; negative: in the clip's last frame), fires the record's weapon once, with its sound; it ends with the
// clip. A drone's flare goes straight up, any other along the muzzle. A command without a mixer or a clip to
// play ends at its first update without firing. Debug lines: "gmSignalFlareCommand: <id> fires a flare at
// (x, y, z)" and "gmSignalFlareCommand: <id> has no clip to fire with".
#pragma once
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_SignalFlareData.h"

#include <memory>

class gmAnimationTimeTrigger;

class gmSignalFlareCommand : public gmCommandBase {
 public:
  explicit gmSignalFlareCommand(gmActorSimple* actor);
  ~gmSignalFlareCommand() override;

  void Update(float dt) override;
  bool StartCommand() override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  // Once: the fire-time trigger on the actor's mixer; a trigger the mixer cannot make is fatal.
  void Initialise() override;

  gmSignalFlareData& Data() { return *m_data; }
  bool HasFireTrigger() const { return m_fireTrigger != nullptr; }
  int GetLaunchCount() const { return m_launches; }

 private:
  void Fire();

  std::unique_ptr<gmSignalFlareData> m_data;
  std::unique_ptr<gmAnimationTimeTrigger> m_fireTrigger;
  bool m_active = false;
  int m_launches = 0;
};
