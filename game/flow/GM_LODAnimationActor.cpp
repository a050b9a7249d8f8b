/*
 * Both constructors hand their arguments straight to the animation actor and add no state.
 */
#include "game/flow/GM_LODAnimationActor.h"

gmLODAnimationActor::gmLODAnimationActor(anAnimationPrototype* prototype, bool instanced)
    : anAnimationActor(prototype, instanced) {}

gmLODAnimationActor::gmLODAnimationActor(anAnimationActor_Template* actorTemplate) : anAnimationActor(actorTemplate) {}
