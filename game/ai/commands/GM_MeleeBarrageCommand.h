// The sergeant's barrage: a flurry of slashes. Least form: plays its record's first animation and ends with it
// (gmFirstClipCommand).
#pragma once
#include "game/ai/commands/GM_FirstClipCommand.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"

class gmMeleeBarrageCommand : public gmFirstClipCommand {
 public:
  // The record is the actor type's; it outlives the command.
  gmMeleeBarrageCommand(gmActorSimple* actor, const gmMeleeBarragePublicData* data)
      : gmFirstClipCommand(actor, "gmMeleeBarrageCommand", data != nullptr ? data->anims[0] : -1), m_data(data) {}

  const gmMeleeBarragePublicData* Data() const { return m_data; }

 private:
  const gmMeleeBarragePublicData* m_data;
};
