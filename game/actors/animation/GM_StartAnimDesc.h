// How a command starts an animation of its actor's mixer: the duration scale (the animation plays at speed
// 1 / scale), reverse play, the fade-in time and a fourth value callers fill that the mixer does not read.
#pragma once

struct gmStartAnimDesc {
  float durationScale;
  bool reverse;
  float fadeInTime;
  float fourth;
};

// The start most callers use; each unit that includes this has its own copy.
static const gmStartAnimDesc c_defaultStartAnimDesc = {1.0f, false, 0.3f, 1.0f};
