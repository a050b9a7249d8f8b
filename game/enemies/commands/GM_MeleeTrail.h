// The motion trail of an enemy's melee strike: a node taken from the actor type's trail pool and started, fed
// each frame with both ends placed on the striking node and an intensity of 2 × (1 − fraction) within 0 to 1
// (full for the first half of the strike, fading over the second), and ended and given back.
#pragma once
#include "game/effects/GM_EffectInstancePool.h"
#include "game/effects/GM_MotionTrailParameters.h"

class anAnimationActor;
class gmMeleeHitData;

namespace gmMeleeTrail {

using Pool = gmEffectInstancePool<gmMotionTrailParameters>;
using Node = gmEffectInstanceNode<gmMotionTrailParameters>;

// A started node, or null without a pool or a free node.
Node* Take(Pool* pool);
void Feed(Node& node, const gmMeleeHitData& hit, const anAnimationActor* actor, float fraction);
// Ends the node and gives it back to `pool`; the pointer cleared. Nothing for a null node.
void Return(Node*& node, Pool* pool);

}  // namespace gmMeleeTrail
