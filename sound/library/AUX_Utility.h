// The game's frame rate as the sound library was told it; nothing in the library reads it.
#pragma once

class auxUtility {
 public:
  static void SetFrameRate(float rate) { s_frameRate = rate; }
  static float GetFrameRate() { return s_frameRate; }

 private:
  static inline float s_frameRate = 60.0f;
};
