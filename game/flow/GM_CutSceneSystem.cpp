/*
 * Keeps three static flags for the rest of the game and writes one gmCallRecord note for each
 * request. Requests leave the flags alone, except that Shutdown clears all three.
 */
#include "game/flow/GM_CutSceneSystem.h"

#include "game/flow/executor/GM_CallRecord.h"

bool gmCutSceneSystem::s_cutSceneActive = false;
bool gmCutSceneSystem::s_fmvPlaying = false;
bool gmCutSceneSystem::s_hqCommWaiting = false;

void gmCutSceneSystem::PlaybackHQComm() {
  gmCallRecord::Note("gmCutSceneSystem::PlaybackHQComm");
}

// The note joins its parts with spaces: intro, 2 and 1.5 give "gmCutSceneSystem::TriggerCinema
// intro 2 1.500000".
void gmCutSceneSystem::TriggerCinema(const std::string& name, int type, float delaySeconds) {
  gmCallRecord::Note("gmCutSceneSystem::TriggerCinema " + name + " " + std::to_string(type) + " " +
                     std::to_string(delaySeconds));
}

void gmCutSceneSystem::Resume() {
  gmCallRecord::Note("gmCutSceneSystem::Resume");
}

void gmCutSceneSystem::Startup() {
  gmCallRecord::Note("gmCutSceneSystem::Startup");
}

void gmCutSceneSystem::Update(float) {
  gmCallRecord::Note("gmCutSceneSystem::Update");
}

void gmCutSceneSystem::Shutdown() {
  s_cutSceneActive = false;
  s_fmvPlaying = false;
  s_hqCommWaiting = false;
  gmCallRecord::Note("gmCutSceneSystem::Shutdown");
}
