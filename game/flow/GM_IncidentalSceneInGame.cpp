/*
 * Passes start-up, shutdown and the frame's update on to the base scene and notes them in the call
 * record; the texture, prototype and object steps leave a note only.
 */
#include "game/flow/GM_IncidentalSceneInGame.h"

#include "game/flow/executor/GM_CallRecord.h"

void gmIncidentalSceneInGame::Startup() {
  gmIncidentalScene::Startup();
  gmCallRecord::Note("gmIncidentalSceneInGame::Startup");
}

void gmIncidentalSceneInGame::Shutdown() {
  // Noted before the base goes down, as Startup notes after the base is up, so both notes fall
  // within the base scene's life.
  gmCallRecord::Note("gmIncidentalSceneInGame::Shutdown");
  gmIncidentalScene::Shutdown();
}

void gmIncidentalSceneInGame::UpdateIncidentals(float dt) {
  gmIncidentalScene::UpdateIncidentals(dt);
  gmCallRecord::Note("gmIncidentalSceneInGame::UpdateIncidentals");
}

void gmIncidentalSceneInGame::AddPrototypeTexturesToGroup() {
  gmCallRecord::Note("gmIncidentalSceneInGame::AddPrototypeTexturesToGroup");
}

void gmIncidentalSceneInGame::ResolveTextureGroup() {
  gmCallRecord::Note("gmIncidentalSceneInGame::ResolveTextureGroup");
}

void gmIncidentalSceneInGame::ResolvePrototypes() {
  gmCallRecord::Note("gmIncidentalSceneInGame::ResolvePrototypes");
}

void gmIncidentalSceneInGame::ResolveObjects() {
  gmCallRecord::Note("gmIncidentalSceneInGame::ResolveObjects");
}
