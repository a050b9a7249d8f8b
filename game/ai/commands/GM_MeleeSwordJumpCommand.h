// The sergeant's sword leap: a jump at the target with a downward slash. Least form: plays its record's first animation
// and ends with it (gmFirstClipCommand).
#pragma once
#include "game/ai/commands/GM_FirstClipCommand.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

class gmMeleeSwordJumpCommand : public gmFirstClipCommand {
 public:
  // The record is the actor type's; it outlives the command.
  gmMeleeSwordJumpCommand(gmActorSimple* actor, const gmMeleeSwordJumpPublicData* data)
      : gmFirstClipCommand(actor, "gmMeleeSwordJumpCommand", data != nullptr ? data->anims[0] : -1), m_data(data) {}

  const gmMeleeSwordJumpPublicData* Data() const { return m_data; }

 private:
  const gmMeleeSwordJumpPublicData* m_data;
};
