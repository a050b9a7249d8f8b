/*
 * Leaves the effect groups under the given node unchanged.
 */
#include "game/render/GM_PreciseColorBlendAndDepthWriteClearBehaviour.h"

void gmPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToEffectGroups(gxSceneNode&) {}
