/*
 * Passes the level manager's calls on to the incidental scene, the pickup manager and the tower
 * classes, so that the caller needs only the gmLevelWorldObjects interface. The object keeps no
 * state of its own: scenes and towers come in as arguments, and pickups are found through their
 * manager's instance. A scene made by CreateIncidentalScene is already started and goes back
 * through DestroyIncidentalScene.
 */
#include "game/world/GM_WorldLevelObjects.h"

#include "game/world/GM_FerronisDevouraxLocationManager.h"
#include "game/world/GM_FerronisTowerManager.h"
#include "game/world/GM_PickupManager.h"
#include "game/world/incidental/GM_IncidentalSceneInGame.h"

void gmWorldLevelObjects::Register() {
  // Built on the first call and kept until the program ends, so the registered pointer stays
  // valid.
  static const gmWorldLevelObjects s_objects;
  gmLevelWorldObjects::Register(&s_objects);
}

gmIncidentalSceneInGame* gmWorldLevelObjects::CreateIncidentalScene() const {
  auto* scene = new gmIncidentalSceneInGame;
  scene->Startup();
  return scene;
}

gxSceneNode& gmWorldLevelObjects::IncidentalSceneNode(gmIncidentalSceneInGame& scene) const {
  return scene;
}

void gmWorldLevelObjects::LoadIncidentalPrototypes(gmIncidentalSceneInGame& scene, pkSerialiser& serialiser) const {
  scene.SerialisePrototypeSet(serialiser, true);
}

void gmWorldLevelObjects::GatherIncidentals(gmIncidentalSceneInGame& scene, dbDatabase& database) const {
  scene.Gather(database);
}

void gmWorldLevelObjects::UpdateIncidentals(gmIncidentalSceneInGame& scene, float dt) const {
  scene.UpdateIncidentals(dt);
}

void gmWorldLevelObjects::StartIncidentals3(gmIncidentalSceneInGame& scene) const {
  scene.Startup3();
}

void gmWorldLevelObjects::PrepareIncidentalRendering(gmIncidentalSceneInGame& scene) const {
  // The order matters: textures join the group before it is resolved, and prototypes are resolved
  // before the objects.
  scene.AddPrototypeTexturesToGroup();
  scene.ResolveTextureGroup();
  scene.ResolvePrototypes();
  scene.ResolveObjects();
}

void gmWorldLevelObjects::DestroyIncidentalScene(gmIncidentalSceneInGame* scene) const {
  if (scene == nullptr) return;
  // Shut down while the scene is still whole, then deleted; a null scene is ignored above.
  scene->Shutdown();
  delete scene;
}

gxSceneNode* gmWorldLevelObjects::CreatePickupManager() const {
  return new gmPickupManager;
}

void gmWorldLevelObjects::UpdatePickups(float dt) const {
  // Does nothing while no pickup manager exists.
  if (gmPickupManager* pickups = gmPickupManager::GetInstance()) pickups->UpdatePickups(dt);
}

gmFerronisTowerManager* gmWorldLevelObjects::AsTowerManager(gxSceneNode* node) const {
  // Gives null for a node of another class or a null node, so callers can use it as a test.
  return dynamic_cast<gmFerronisTowerManager*>(node);
}

gmFerronisDevouraxLocationManager* gmWorldLevelObjects::AsLocationManager(gxSceneNode* node) const {
  return dynamic_cast<gmFerronisDevouraxLocationManager*>(node);
}

void gmWorldLevelObjects::InitialiseTowers(gmFerronisTowerManager& towers) const {
  towers.Initialise();
}

void gmWorldLevelObjects::UpdateTowers(gmFerronisTowerManager& towers) const {
  towers.Update();
}
