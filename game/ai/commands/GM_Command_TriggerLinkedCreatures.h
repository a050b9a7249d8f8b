// Calls in the creatures its creature is linked to: at its start it plays its animation and sends the
// activation message (2) from its creature to each creature generator of the creature's list that no
// message has triggered yet: the sergeant's reinforcements, or a sentry drone's linked creatures (whose gaps it skips). Any other
// creature stops the program. It stays active for its set time (0 or less: until stopped). Each generator
// called is told on the debug output: "gmCommand_TriggerLinkedCreatures: <id> calls generator <id>".
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmCommand_TriggerLinkedCreatures : public gmCommandBase {
 public:
  struct TriggerData {
    // Played with the start; -1 none.
    int anim = -1;
    // Seconds the command stays active; 0 or less: always.
    float activeTime = 0.0f;
  };

  explicit gmCommand_TriggerLinkedCreatures(gmActorSimple* actor) : gmCommandBase(actor) {}

  void Update(float dt) override;
  bool StartCommand() override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override {}

  TriggerData& Data() { return m_data; }
  // The generators the last start called.
  int GetCalledCount() const { return m_called; }

 private:
  TriggerData m_data;
  bool m_active = false;
  float m_left = 0.0f;
  int m_called = 0;
};
