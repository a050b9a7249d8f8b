// What the stages of a particle pipeline read of the effect being drawn while they upload: the effect
// context's settings, the effect's time, step, state, fades and place. Without an effect being drawn the
// values are those of a new stopped effect.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

// Lifetimes below this count as this much where the code divides by them.
inline constexpr float gxxMinimumLifetime = 0.001f;

struct gxxParticleDrawState {
  bool hasEffect = false;
  float lifetime = 1.0f;         // "Lifetime" (L)
  float birthPeriod = 1.0f;      // "Birth Period"
  float weatherVelocity = 0.0f;  // "WeatherManager Velocity"
  float time = 0.0f;             // age in lifetimes
  float timeStep = 0.0f;         // per update
  int state = 3;                 // 0 playing, 2 paused, 3 stopped
  mlVector3D translation{0.0f, 0.0f, 0.0f};
  int drawCount = 0;
  bool restarted = false;
  bool stopping = false;
  bool trail = false;  // a stage of the effect has the trail property
  float stopFade = 0.0f;
  float startFade = 1.0f;

  bool Playing() const { return state == 0; }
  // One update's step of time in lifetimes.
  float Step() const { return timeStep / lifetime; }
};

// The state of the particle manager's current effect.
gxxParticleDrawState gxxGetParticleDrawState();

// The game's wind, written by its weather manager; zero until then.
extern mlVector3D g_gmWeatherManager_windVelocity;
