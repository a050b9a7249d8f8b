// The sergeant's sword charge: a run at the target ending in a slash. Least form: plays its record's first animation
// and ends with it (gmFirstClipCommand).
#pragma once
#include "game/ai/commands/GM_FirstClipCommand.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

class gmMeleeSwordChargeCommand : public gmFirstClipCommand {
 public:
  // The record is the actor type's; it outlives the command.
  gmMeleeSwordChargeCommand(gmActorSimple* actor, const gmMeleeSwordChargePublicData* data)
      : gmFirstClipCommand(actor, "gmMeleeSwordChargeCommand", data != nullptr ? data->anims[0] : -1), m_data(data) {}

  const gmMeleeSwordChargePublicData* Data() const { return m_data; }

 private:
  const gmMeleeSwordChargePublicData* m_data;
};
