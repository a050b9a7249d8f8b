// The controller of an absolute stream: while it plays nothing is undone, so its channels' values stay on
// the nodes; the frame after it stops, each channel's reset runs once.
#pragma once
#include "animation/AN_AnimationControllerStream.h"

class anAnimationControllerStreamAbsolute : public anAnimationControllerStream {
 public:
  using anAnimationControllerStream::anAnimationControllerStream;
  void Reset() override;
};
