// The world of the level being played: the static scene (the background scene holding the level model, which
// receives the level's geometry through the model archive), the incidental props, the pickups, the weather and
// the collision scene, loaded from the episode's data directory; each frame it updates them with the
// creatures and the cut scenes. One instance, made and started by the game executor's start-up phases.
//
// The episode's data directory D holds: "Geometry/" + name + ".zip" (or the loose name + ".gbin" there), the
// name being "geometry.graph", or "Geometry" in episode 7; "geometry/geometry.mesh.gbin", the mesh container
// that completes the graph (all episodes but 7); "Collision/CollisionScene.CollisionScene"; and, read with D
// pushed, "Incidentals/IncidentalScene" and "Incidentals/IncidentalPrototypes.bin".
#pragma once
#include <cstdint>

class gmFerronisDevouraxLocationManager;
class gmFerronisTowerManager;
class gmIncidentalSceneInGame;
class gmLevelDetails;
class gmLevelModel;
class gmWeatherManager;
class gxSceneNode;

class gmLevelManager {
 public:
  // Below the episode's data directory.
  static constexpr const char* c_collisionDirectory = "Collision/";
  static constexpr const char* c_geometryDirectory = "Geometry/";
  static constexpr const char* c_incidentalScene = "Incidentals/IncidentalScene";
  static constexpr const char* c_incidentalPrototypes = "Incidentals/IncidentalPrototypes.bin";
  // The creature tuning the level's creatures read.
  static constexpr const char* c_creatureDictionary = "creature.tmd";
  // Strips (0x20 with 0x2000) and the device's geometry (0x2), through the whole tree (0x1): how the level's
  // geometry is built (the disc's tool builds the level's mesh container so) and the walker's.
  static constexpr unsigned int c_sceneOptimisations = 0x20 | 0x2000 | 0x2 | 0x1;
  // The level's model description.
  static constexpr const char* c_geometryName = "geometry.graph";
  static constexpr const char* c_geometryNameEpisode7 = "Geometry";
  static constexpr int c_flagsImmediate = 0x24D0;
  static constexpr int c_flagsStreamed = 0x2CD0;
  static constexpr int c_levelDisplayList = 30;
  static constexpr const char* c_backgroundSceneName = "Background (static) Scene";
  static constexpr const char* c_exporterInfoName = "ExporterInfo";
  // The render device's flush while loading.
  static constexpr unsigned int c_loadingFlush = 4;
  // The texture class of everything the level loads.
  static constexpr int c_levelTextureClass = 6;
  // The incidental scene's display list, the water's and its first child's.
  static constexpr int c_incidentalDisplayList = 11;
  static constexpr int c_waterDisplayList = 17;
  static constexpr int c_waterChildDisplayList = 11;
  // The creatures' state blocks are compiled for this display list.
  static constexpr int c_creatureDisplayList = 27;
  static constexpr int c_skyDisplayList = 15;
  // Fog render modes per pass.
  static constexpr int c_fogPassA = 19;
  static constexpr int c_fogModeA = 1;
  static constexpr int c_fogPassB = 23;
  static constexpr int c_fogModeB = 3;
  // The weapon groups every level builds; the boss's group is added.
  static constexpr int c_baseWeaponGroups = 7;
  // The episode whose level has no mesh container (and keeps its towers).
  static constexpr int c_episodeWithoutMeshContainer = 7;
  // The sun's light: its ambient and light scales.
  static constexpr float c_sunAmbientScale = 0.5f;
  static constexpr float c_sunLightScale = 1.0f;
  // Scene-node attribute bit 0x1: rendered.
  static constexpr unsigned int c_renderAttribute = 0x1;

  // Main memory (thousandths of a megabyte) and texture memory (kilobytes) a load consumed, as the memory
  // profile last measured them.
  struct MemoryUse {
    int main = 0;
    int texture = 0;
  };

  static gmLevelManager* s_instance;

  // Becomes the instance; makes the level details.
  gmLevelManager();
  // Stops being the instance and deletes the level details; the rest goes with Shutdown and with the scene.
  virtual ~gmLevelManager();
  gmLevelManager(const gmLevelManager&) = delete;
  gmLevelManager& operator=(const gmLevelManager&) = delete;

  // Builds the level: weather, fog passes, the incidental scene and its prototypes, the static scene with
  // the level's geometry and collision, the incidental objects, the pickups and the sun's light. The scene
  // is not used.
  virtual void Startup(gxSceneNode* scene);
  virtual void Shutdown();
  // The frame: context messages, a streamed level scene, incidentals, creatures, pickups, weather, towers,
  // cut scenes, context messages.
  virtual void Update(float dt);
  virtual gmIncidentalSceneInGame* GetIncidentalSceneInGame() const { return m_incidentalScene; }

  // The background scene below the StaticScene partition, its level model, the names, the level's geometry
  // and the collision scene.
  void Startup_AddDefaultScene();
  // Loads the level's description through the model archive; the immediate form hands the scene over at once,
  // the streamed one through Update. Geometry that does not load is fatal.
  void LoadLevel(bool immediate);
  // The level model takes the scene over and the archive lets it go; then embedded actors, episode 7's
  // managers and the ocean. Nothing for a null scene or without a level model.
  void InitialiseLevelModel(gxSceneNode* scene);
  // The ocean: switched on by the configuration, for episodes 3 and 6 only unless all levels have it.
  void Startup_OceanSimulation();
  void LoadIncidentalScenePrototypes();
  void LoadIncidentalScene();
  // The weapon groups of the level: 7 and the boss's group.
  void Startup_InitWeapons();
  // Player 0's creature, then the level's creatures.
  void Startup_CreatureSystem();
  void Startup_CutSceneSystem();
  void CompileIncidentalStateBlocks();
  // Around a visit to the hub: the level model frees and grafts back its geometry.
  void Suspend();
  void Resume();

  // The group bit the boss creature type adds to the level's weapon groups (0 for none).
  static int BossWeaponGroup(std::uint64_t bossCreatureType);

  gmLevelDetails* GetLevelDetails() const { return m_levelDetails; }
  gxSceneNode* GetStaticScene() const { return m_backgroundScene; }
  gmLevelModel* GetLevelModel() const { return m_levelModel; }
  gmWeatherManager* GetWeatherManager() const { return m_weatherManager; }
  gmFerronisTowerManager* GetTowerManager() const { return m_towerManager; }
  gmFerronisDevouraxLocationManager* GetLocationManager() const { return m_locationManager; }
  const MemoryUse& GetIncidentalsMemory() const { return m_incidentalsMemory; }
  const MemoryUse& GetLevelMemory() const { return m_levelMemory; }
  const MemoryUse& GetCollisionMemory() const { return m_collisionMemory; }

 private:
  gmLevelDetails* m_levelDetails;
  gmIncidentalSceneInGame* m_incidentalScene = nullptr;
  gxSceneNode* m_backgroundScene = nullptr;
  gmLevelModel* m_levelModel = nullptr;
  gmWeatherManager* m_weatherManager = nullptr;
  gmFerronisTowerManager* m_towerManager = nullptr;
  gmFerronisDevouraxLocationManager* m_locationManager = nullptr;
  MemoryUse m_incidentalsMemory;
  MemoryUse m_levelMemory;
  MemoryUse m_collisionMemory;
};
