// The sergeant's sword lunge: a run at the target ending in a thrust. Least form: plays its record's first animation
// and ends with it (gmFirstClipCommand).
#pragma once
#include "game/ai/commands/GM_FirstClipCommand.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

class gmMeleeSwordLungeCommand : public gmFirstClipCommand {
 public:
  // The record is the actor type's; it outlives the command.
  gmMeleeSwordLungeCommand(gmActorSimple* actor, const gmMeleeSwordLungePublicData* data)
      : gmFirstClipCommand(actor, "gmMeleeSwordLungeCommand", data != nullptr ? data->anims[0] : -1), m_data(data) {}

  const gmMeleeSwordLungePublicData* Data() const { return m_data; }

 private:
  const gmMeleeSwordLungePublicData* m_data;
};
