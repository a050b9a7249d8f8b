// The soldiers' punch. Least form (see gmRecordedCommand).
#pragma once
#include "game/ai/commands/GM_RecordedCommand.h"

class gmPunchCommand : public gmRecordedCommand {
 public:
  explicit gmPunchCommand(gmActorSimple* actor) : gmRecordedCommand(actor, "gmPunchCommand") {}
  // Notes "gmPunchCommand::Start"; with an animation set, plays it on the actor.
  void Start();
  void SetAnim(int anim) { m_anim = anim; }

 private:
  int m_anim = -1;
};
