// The step measurement of the effects that run off the game's clock (the rain, the vegetation sway, the
// birds): the time since the last call, at most 2/15 s.
#pragma once

// The longest step one call gives.
inline constexpr float c_maxGameTimeStep = 0.13333334f;

// now = the game time (0 without a clock). With `lastTime` negative (none yet): lastTime = now, timeStep = 0,
// false. Otherwise timeStep = now - lastTime clamped to at most c_maxGameTimeStep, lastTime = now, true.
bool CheckSinceLastGameTime(float& lastTime, float& timeStep);
