// The soldiers' crouch. Least form (see gmRecordedCommand).
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"

class gmCrouchCommand : public gmRecordedCommand {
 public:
  explicit gmCrouchCommand(gmActorSimple* actor) : gmRecordedCommand(actor, "gmCrouchCommand") {}
  void Start(float speed);
  // Stands up: no longer active.
  void Stop();
};
