#include "game/flow/GM_CutSceneSystem.h"

#include "game/flow/GM_CallRecord.h"

bool gmCutSceneSystem::s_cutSceneActive = false;
bool gmCutSceneSystem::s_fmvPlaying = false;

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
  gmCallRecord::Note("gmCutSceneSystem::Shutdown");
}
