#include "game/ai/commands/GM_GuerrillaGallop.h"

gmGuerrillaGallop::gmGuerrillaGallop(gmActorSimple* actor, const gmGuerrillaGallop_StaticData* data,
                                     const utSteeringPath_StaticData* steering)
    : gmMoveBiped(actor, steering) {
  if (data != nullptr) GetStaticData().anims[gmMoveBipedStaticData::Anim_Walk] = data->gallopAnim;
}
