// The sergeant's flanking attack: round one side of the target and a slash. Least form: plays its record's first
// animation and ends with it (gmFirstClipCommand).
#pragma once
#include "game/ai/commands/GM_FirstClipCommand.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

class gmMeleeFlankCommand : public gmFirstClipCommand {
 public:
  // The record is the actor type's; it outlives the command.
  gmMeleeFlankCommand(gmActorSimple* actor, const gmMeleeFlankPublicData* data)
      : gmFirstClipCommand(actor, "gmMeleeFlankCommand", data != nullptr ? data->anims[0] : -1), m_data(data) {}

  const gmMeleeFlankPublicData* Data() const { return m_data; }

 private:
  const gmMeleeFlankPublicData* m_data;
};
