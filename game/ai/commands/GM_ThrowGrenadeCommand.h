// The medium soldiers' grenade throw. Least form (see gmRecordedCommand).
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"

class gmPositionable;
class gmThrowGrenadeCommand : public gmRecordedCommand {
 public:
  explicit gmThrowGrenadeCommand(gmActorSimple* actor) : gmRecordedCommand(actor, "gmThrowGrenadeCommand") {}
  void Start(gmPositionable* target);
  bool Interruptable() override { return m_interruptable; }
  void SetInterruptable(bool on) { m_interruptable = on; }

 private:
  bool m_interruptable = true;
};
