// The level's ecosystem: its vegetation collection and the mode it runs in (1: vegetation promoted to
// meshes near the camera, which is when trees collide).
// Its start-up makes the projected-sprite manager and loads the sprites' textures; its shutdown deletes it.
// Stand-in: no vegetation is drawn, nor the top-down shadow pass that draws the projected sprites; the
// collection is whatever was lent to it.
#pragma once

class ecoCollection;

// How the vegetation's sprites are drawn: 0 facing the camera, 1 for a camera that follows a flight.
extern int g_spriteDrawingMethod;

// The squared distances from the camera at which the vegetation promoted near it fades out and back in (49 and
// 81 unless the player robot, every frame, pulls them in to keep the plants between it and the camera clear).
extern float g_ecoFadeOutTriggerDistanceSquared;
extern float g_ecoFadeInTriggerDistanceSquared;

class gmEcosystemManager {
 public:
  static gmEcosystemManager* s_instance;

  ecoCollection* GetCollection() const { return m_collection; }
  void SetCollection(ecoCollection* collection) { m_collection = collection; }
  int GetEcosystemMode() const { return m_mode; }
  void SetEcosystemMode(int mode) { m_mode = mode; }

 private:
  ecoCollection* m_collection = nullptr;
  int m_mode = 0;
};

// Creates the manager and the projected-sprite manager with its textures; true on success.
bool gmEcosystemManager_Startup();
void gmEcosystemManager_Shutdown();
