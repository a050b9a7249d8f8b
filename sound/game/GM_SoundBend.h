// The pitch-bend effect's steps, shared by the one-shot and the looping player: the bend down towards
// 0.4, and the return towards each sound's own pitch.
#pragma once
#include <algorithm>
#include <cmath>

class gmSoundBend {
 public:
  static constexpr float c_bendyTargetPitchDown = 0.4f;
  static constexpr float c_maxPitch = 4.0f;
  // Within this of its own pitch a returning sound takes it.
  static constexpr float c_returnSnapTolerance = 0.04f;

  static float Down(float pitch, float dt) {
    return std::clamp(pitch * (1.0f - dt), c_bendyTargetPitchDown, c_maxPitch);
  }
  static float Back(float pitch, float dt, float target) {
    const float moved = pitch + dt;
    return std::fabs(moved - target) <= c_returnSnapTolerance ? target : moved;
  }
};
