// A keyframe stream whose controllers do not undo their channels while they play: for channels that set
// node values outright.
#pragma once
#include "animation/AN_AnimationStream.h"

class anAnimationStreamAbsolute : public anAnimationStream {
 public:
  static const qorString& TypeName();

  const qorString& GetSourceType() const override { return TypeName(); }

 protected:
  anAnimationStream* MakeEmpty() const override { return new anAnimationStreamAbsolute; }
  anAnimationController* MakeController(anAnimationActor* actor) override;
  anAnimationController* MakeController(anAnimationActor* actor, char* state, const char* data) override;
};
