// Calls in the creatures its creature is linked to (the "Links" of its placement): at its start it sends the
// activation message (2) from its creature, at once, to each creature generator of the list that no message
// has triggered yet, and plays its clip. The lists are the sergeant's reinforcements and a sentry drone's
// linked creatures; entries that are not generators, and the gaps a drone's list keeps for links that found
// no creature, are passed over; any other creature has no list. It stays active for its duration from the
// start (0 or less: until another command replaces it); stopping it stops the clip only. Each generator
// called is told on the debug output: "gmCommand_TriggerLinkedCreatures: <id> calls generator <id>".
#pragma once
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_TriggerLinkedCreaturesData.h"

#include <memory>

class gmCommand_TriggerLinkedCreatures : public gmCommandBase {
 public:
  explicit gmCommand_TriggerLinkedCreatures(gmActorSimple* actor);
  ~gmCommand_TriggerLinkedCreatures() override;

  void Update(float dt) override;
  bool StartCommand() override;
  void SnapStop() override;
  bool IsActive() override;
  bool IsMoving() override { return false; }
  void Initialise() override {}
  virtual void Stop();

  gmTriggerLinkedCreaturesData& Data() { return *m_data; }
  float GetElapsed() const { return m_elapsed; }
  // The generators the last start called.
  int GetCalledCount() const { return m_called; }

 private:
  void StopClip();

  std::unique_ptr<gmTriggerLinkedCreaturesData> m_data;
  float m_elapsed = 0.0f;
  int m_called = 0;
};
