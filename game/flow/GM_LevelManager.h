// The level: its static scene (the background scene holding the level model, which receives the level's
// geometry through the model archive) attached below the scene tree's "StaticScene" partition, its creatures
// (player 0's walker) and its birds, updated once a frame while the game runs.
// Stand-in: no incidentals, weather, collision or ocean yet; a level whose geometry does not load is empty.
#pragma once
#include <memory>

class gmLevelModel;
class gxScene;
class gxSceneNode;

class gmLevelManager {
 public:
  // Below the episode's data directory.
  static constexpr const char* c_collisionDirectory = "Collision/";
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

  gmLevelManager();
  ~gmLevelManager();
  gmLevelManager(const gmLevelManager&) = delete;
  gmLevelManager& operator=(const gmLevelManager&) = delete;

  // Loads the level's collision scene (fatal without it, once the collision manager runs), builds the background
  // scene and its level model and loads the level's geometry into it.
  void Startup(gxScene* scene);
  // Loads the level's description through the model archive; the immediate form hands the scene over at once,
  // the streamed one through Update.
  void LoadLevel(bool immediate);
  // The level model takes the scene over; the archive lets it go.
  void InitialiseLevelModel(gxSceneNode* scene);
  void Startup_InitWeapons();
  // Player 0's creature.
  void Startup_CreatureSystem();
  void Startup_CutSceneSystem();
  void CompileIncidentalStateBlocks();
  void Shutdown();
  void Suspend();
  void Resume();
  // The creatures and their animation.
  void Update(float dt);

  gxSceneNode* GetStaticScene() const { return m_background.get(); }
  gmLevelModel* GetLevelModel() const { return m_levelModel; }

 private:
  std::unique_ptr<gxSceneNode> m_background;
  gmLevelModel* m_levelModel = nullptr;
};
