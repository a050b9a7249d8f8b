// The world objects as the level manager drives them (gmLevelWorldObjects): registered once at start-up by
// whoever starts the game (the game shell, and tests that run a level).
#pragma once
#include "game/flow/level/GM_LevelWorldObjects.h"

class gmWorldLevelObjects : public gmLevelWorldObjects {
 public:
  // Registers the one instance.
  static void Register();

  gmIncidentalSceneInGame* CreateIncidentalScene() const override;
  gxSceneNode& IncidentalSceneNode(gmIncidentalSceneInGame& scene) const override;
  void LoadIncidentalPrototypes(gmIncidentalSceneInGame& scene, pkSerialiser& serialiser) const override;
  void GatherIncidentals(gmIncidentalSceneInGame& scene, dbDatabase& database) const override;
  void UpdateIncidentals(gmIncidentalSceneInGame& scene, float dt) const override;
  void StartIncidentals3(gmIncidentalSceneInGame& scene) const override;
  void PrepareIncidentalRendering(gmIncidentalSceneInGame& scene) const override;
  void DestroyIncidentalScene(gmIncidentalSceneInGame* scene) const override;
  gxSceneNode* CreatePickupManager() const override;
  void UpdatePickups(float dt) const override;
  gmFerronisTowerManager* AsTowerManager(gxSceneNode* node) const override;
  gmFerronisDevouraxLocationManager* AsLocationManager(gxSceneNode* node) const override;
  void InitialiseTowers(gmFerronisTowerManager& towers) const override;
  void UpdateTowers(gmFerronisTowerManager& towers) const override;
};
