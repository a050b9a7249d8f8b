// The guerrilla's upward melee strike. Least form (see gmRecordedCommand).
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"

class gmGuerrillaMeleeUp : public gmRecordedCommand {
 public:
  explicit gmGuerrillaMeleeUp(gmActorSimple* actor) : gmRecordedCommand(actor, "gmGuerrillaMeleeUp") {}
  void Start();
};
