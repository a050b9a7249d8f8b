/*
 * Keeps the level's sun and gravity flags in two sets: SetSampleState fills the sample pair, and
 * LoadState copies it into the live pair that readers see. A changed sample therefore shows only
 * after the next load.
 */
#include "game/flow/GM_VisualEnvironmentState.h"

bool gmVisualEnvironmentState::s_started = false;
bool gmVisualEnvironmentState::s_hasSun = true;
bool gmVisualEnvironmentState::s_planetaryGravity = false;
bool gmVisualEnvironmentState::s_sampleHasSun = true;
bool gmVisualEnvironmentState::s_samplePlanetaryGravity = false;
mlVector3D gmVisualEnvironmentState::s_sunDirection(0.0f, 0.0f, 1.0f);

void gmVisualEnvironmentState::Startup() {
  s_started = true;
}

void gmVisualEnvironmentState::LoadState(const char*) {
  s_hasSun = s_sampleHasSun;
  s_planetaryGravity = s_samplePlanetaryGravity;
}

void gmVisualEnvironmentState::Shutdown() {
  s_started = false;
}

void gmVisualEnvironmentState::SetSampleState(bool hasSun, bool planetaryGravity) {
  s_sampleHasSun = hasSun;
  s_samplePlanetaryGravity = planetaryGravity;
}
