// An animation actor that the actor level-of-detail manager switches between detail levels.
// Stand-in: it is a plain animation actor; no level of detail switches it yet.
#pragma once
#include "animation/AN_AnimationActor.h"

class gmLODAnimationActor : public anAnimationActor {
 public:
  gmLODAnimationActor(anAnimationPrototype* prototype, bool instanced);
  explicit gmLODAnimationActor(anAnimationActor_Template* actorTemplate);
};
