/*
 * Measures the game time between calls through a last time that the caller owns.
 */
#include "game/environment/weather/GM_CheckSinceLastGameTime.h"

#include "game/flow/executor/GM_GameTime.h"

#include <algorithm>

bool CheckSinceLastGameTime(float& lastTime, float& timeStep) {
  const float now = gmGameTime::s_instance != nullptr ? gmGameTime::s_instance->Get(0.0f) : 0.0f;
  if (lastTime < 0.0f) {
    lastTime = now;
    timeStep = 0.0f;
    return false;
  }
  // Only the top is clamped: a clock set back gives a negative step.
  timeStep = std::min(now - lastTime, c_maxGameTimeStep);
  lastTime = now;
  return true;
}
