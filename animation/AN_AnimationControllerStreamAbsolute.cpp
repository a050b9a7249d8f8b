/*
 * Holds back the inherited undo while the controller is playing.
 */
#include "animation/AN_AnimationControllerStreamAbsolute.h"

void anAnimationControllerStreamAbsolute::Reset() {
  if (IsPlaying()) return;
  anAnimationControllerStream::Reset();
}
