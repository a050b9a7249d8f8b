// The level: its static scene attached below the scene tree's "StaticScene" partition, its creatures (player
// 0's walker) and its birds, updated once a frame while the game runs.
// Stand-in: the level is the sample scene ("Scenes/Sample"); the walker stands between its camera and its
// boxes.
#pragma once
#include <memory>

class gxScene;
class gxSceneNode;

class gmLevelManager {
 public:
  static constexpr const char* c_sampleScene = "Scenes/Sample";
  // The creature tuning the level's creatures read.
  static constexpr const char* c_creatureDictionary = "creature.tmd";
  // Strips (0x20 with 0x2000) and the device's geometry (0x2), through the whole tree (0x1).
  static constexpr unsigned int c_sceneOptimisations = 0x20 | 0x2000 | 0x2 | 0x1;

  gmLevelManager();
  ~gmLevelManager();
  gmLevelManager(const gmLevelManager&) = delete;
  gmLevelManager& operator=(const gmLevelManager&) = delete;

  // Loads the level's scene and attaches it; without the scene on the disc the level is empty.
  void Startup(gxScene* scene);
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

  gxSceneNode* GetStaticScene() const { return m_level.get(); }

 private:
  std::unique_ptr<gxSceneNode> m_level;
};
