#include "game/cutscenes/GM_CutSceneSystem.h"

gmCutSceneSystem* gmCutSceneSystem::s_instance = nullptr;

void gmCutSceneSystem::Startup() {
  if (s_instance == nullptr) s_instance = new gmCutSceneSystem;
}

void gmCutSceneSystem::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}
