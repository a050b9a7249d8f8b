// The level's visual environment: its sun, fog and gravity, read from the episode's data at start-up.
// Stand-in: the sample level's (a sun, no planetary gravity); tests may set others.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmVisualEnvironmentState {
 public:
  static void Startup();
  static void LoadState(const char* directory);
  static void Shutdown();
  static bool IsStarted() { return s_started; }
  static bool HasSun() { return s_hasSun; }
  static bool HasPlanetaryGravity() { return s_planetaryGravity; }
  // The unit direction towards the sun (the sample level's sun stands overhead: straight up). The scene's
  // light shines the other way.
  static const mlVector3D& GetSunDirection() { return s_sunDirection; }
  static void SetSunDirection(const mlVector3D& direction) { s_sunDirection = direction; }
  // What the next load gives.
  static void SetSampleState(bool hasSun, bool planetaryGravity);

 private:
  static bool s_started;
  static bool s_hasSun;
  static bool s_planetaryGravity;
  static bool s_sampleHasSun;
  static bool s_samplePlanetaryGravity;
  static mlVector3D s_sunDirection;
};
