// The guerrilla's alert run: a biped walk along paths whose cycle is the gallop animation of its data.
#pragma once
#include "game/ai/commands/GM_MoveBiped.h"

struct gmGuerrillaGallop_StaticData {
  int gallopAnim = 0;
};

class gmGuerrillaGallop : public gmMoveBiped {
 public:
  // Both records are the actor type's.
  gmGuerrillaGallop(gmActorSimple* actor, const gmGuerrillaGallop_StaticData* data,
                    const utSteeringPath_StaticData* steering);
};
