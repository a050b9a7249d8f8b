// What the level manager asks of the level's world objects: the in-game incidental scene, the pickup manager
// and the home world's tower and boss-location managers. They live in game/world, above the game's spine,
// which reaches them only through the one set of calls that game/world registers at start-up
// (gmWorldLevelObjects::Register). Without it a level has none of them.
#pragma once

class dbDatabase;
class gmFerronisDevouraxLocationManager;
class gmFerronisTowerManager;
class gmIncidentalSceneInGame;
class gxSceneNode;
class pkSerialiser;

class gmLevelWorldObjects {
 public:
  virtual ~gmLevelWorldObjects() = default;

  // A new in-game incidental scene, started; and the scene node it is.
  virtual gmIncidentalSceneInGame* CreateIncidentalScene() const = 0;
  virtual gxSceneNode& IncidentalSceneNode(gmIncidentalSceneInGame& scene) const = 0;
  virtual void LoadIncidentalPrototypes(gmIncidentalSceneInGame& scene, pkSerialiser& serialiser) const = 0;
  virtual void GatherIncidentals(gmIncidentalSceneInGame& scene, dbDatabase& database) const = 0;
  virtual void UpdateIncidentals(gmIncidentalSceneInGame& scene, float dt) const = 0;
  // The third start-up phase of its objects, once every object exists.
  virtual void StartIncidentals3(gmIncidentalSceneInGame& scene) const = 0;
  // The render preparation, once the level's textures are loaded.
  virtual void PrepareIncidentalRendering(gmIncidentalSceneInGame& scene) const = 0;
  // Shut down and deleted.
  virtual void DestroyIncidentalScene(gmIncidentalSceneInGame* scene) const = 0;

  // A new pickup manager (the single instance), as the scene node it is; the pickups' frame.
  virtual gxSceneNode* CreatePickupManager() const = 0;
  virtual void UpdatePickups(float dt) const = 0;

  // The managers a level scene holds as nodes, or null for any other node; the towers' frame.
  virtual gmFerronisTowerManager* AsTowerManager(gxSceneNode* node) const = 0;
  virtual gmFerronisDevouraxLocationManager* AsLocationManager(gxSceneNode* node) const = 0;
  virtual void InitialiseTowers(gmFerronisTowerManager& towers) const = 0;
  virtual void UpdateTowers(gmFerronisTowerManager& towers) const = 0;

  // The registered set, or null.
  static const gmLevelWorldObjects* Get() { return s_registered; }
  // Null unregisters.
  static void Register(const gmLevelWorldObjects* objects) { s_registered = objects; }

 private:
  static inline const gmLevelWorldObjects* s_registered = nullptr;
};
