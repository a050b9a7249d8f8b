// The level's incidental props as the game plays them: the incidental scene with the steps the level's
// start-up takes it through (its prototypes' textures into the partition's texture group, then prototypes
// and objects resolved) and one event callback of its own.
// Stand-in: the steps and the frame's update are noted in the game's call record; nothing is resolved yet.
#pragma once
#include "game/world/GM_IncidentalScene.h"
#include "sound/game/GM_EventCallback.h"

class gmIncidentalSceneInGame : public gmIncidentalScene {
 public:
  gmIncidentalSceneInGame() = default;
  // The callback goes first (it stops waiting), then the scene.
  ~gmIncidentalSceneInGame() override = default;

  void Startup() override;
  void Shutdown() override;
  void UpdateIncidentals(float dt) override;

  void AddPrototypeTexturesToGroup();
  void ResolveTextureGroup();
  void ResolvePrototypes();
  void ResolveObjects();

  gmEventCallback<gmIncidentalSceneInGame>& GetCallback() { return m_callback; }

 private:
  gmEventCallback<gmIncidentalSceneInGame> m_callback;
};
