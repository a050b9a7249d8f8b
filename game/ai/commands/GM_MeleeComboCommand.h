// The soldiers' melee combo. Least form (see gmRecordedCommand).
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"

class gmMeleeComboCommand : public gmRecordedCommand {
 public:
  explicit gmMeleeComboCommand(gmActorSimple* actor) : gmRecordedCommand(actor, "gmMeleeComboCommand") {}
  void Start(int combo);
  bool Interruptable() override { return m_interruptable; }
  void SetInterruptable(bool on) { m_interruptable = on; }

 private:
  // True until SetInterruptable changes it; Start does not reset it, so a value set for one combo
  // carries over to the next.
  bool m_interruptable = true;
};
