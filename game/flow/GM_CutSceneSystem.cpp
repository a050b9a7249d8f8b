#include "game/flow/GM_CutSceneSystem.h"

#include "game/flow/GM_CallRecord.h"

bool gmCutSceneSystem::s_cutSceneActive = false;
bool gmCutSceneSystem::s_fmvPlaying = false;

void gmCutSceneSystem::Resume() {
  gmCallRecord::Note("gmCutSceneSystem::Resume");
}
