// The incidental scene a level runs: on start-up it registers the game's logics, reserves 96 spare records
// for the pieces that fly off broken props, registers the makers of the streamlined classes there are, and
// waits on the "Incidental" event. Once the level's textures are known, it prepares the prototypes' render
// state (textures into the incidentals' texture group, state blocks compiled) and the objects'.
#pragma once
#include "game/world/incidental/GM_IncidentalScene.h"
#include "sound/game/GM_EventCallback.h"

class gxSurfaceProperties;
class gxMeshSurface;

class gmIncidentalSceneInGame : public gmIncidentalScene {
 public:
  static constexpr int c_spareObjects = 96;
  static constexpr const char* s_incidentalEventName = "Incidental";

  // Names not registered resolve to no logic.
  gmIncidentalSceneInGame();
  // The callback goes first (it stops waiting), then the scene.
  ~gmIncidentalSceneInGame() override = default;

  void Startup() override;
  void Shutdown() override;

  void IncidentalEventCallBack(gmEvent*) {}

  void AddPrototypeTexturesToGroup() const;
  void ResolveTextureGroup();
  void ResolvePrototypes();
  void ResolveObjects();

  gmEventCallback<gmIncidentalSceneInGame>& GetCallback() { return m_callback; }

 private:
  gmEventCallback<gmIncidentalSceneInGame> m_callback;
};
