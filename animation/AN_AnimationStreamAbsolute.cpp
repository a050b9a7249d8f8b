/*
 * Ties this stream type to its controller: both overloads return a new
 * anAnimationControllerStreamAbsolute built for the given actor and this stream, the second also
 * passing on the state and data pointers.
 */
#include "animation/AN_AnimationStreamAbsolute.h"

#include "animation/AN_AnimationControllerStreamAbsolute.h"

const qorString& anAnimationStreamAbsolute::TypeName() {
  static const qorString name = "anAnimationStreamAbsolute";
  return name;
}

anAnimationController* anAnimationStreamAbsolute::MakeController(anAnimationActor* actor) {
  return new anAnimationControllerStreamAbsolute(actor, this);
}

anAnimationController* anAnimationStreamAbsolute::MakeController(anAnimationActor* actor, char* state,
                                                                 const char* data) {
  return new anAnimationControllerStreamAbsolute(actor, this, state, data);
}
