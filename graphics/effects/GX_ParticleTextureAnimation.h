// The texture animation the sprite and quad stages share: its four variables, the reciprocals the
// microprogram divides by, and their registration.
#pragma once

// Texture animation: the four variables and the reciprocals the microprogram divides by.
struct gxxParticleTextureAnimation {
  float rate = 1.0f;
  int rows = 8;
  int columns = 8;
  int frames = 64;
  // A count below 1 (frames may be set to 0; rows or columns by effect data) counts as one frame.
  static float Count(int n) { return n < 1 ? 1.0f : static_cast<float>(n); }
};

#define GXX_REGISTER_ANIMATION(a)                                                      \
  do {                                                                                 \
    RegisterMemberVariable("Animation Rate", (a).rate, (a).rate, 0.0f, 10.0f);         \
    RegisterMemberVariable("Animation Frame Count", (a).frames, (a).frames, 0, 64);    \
    RegisterMemberVariable("Animation Row Count", (a).rows, (a).rows, 1, 16);          \
    RegisterMemberVariable("Animation Column Count", (a).columns, (a).columns, 1, 16); \
  } while (false)
