// The level manager over a scene tree, a model archive and level files written for each test: the level's
// geometry by episode with or without the mesh container's join, the ocean by episode and configuration,
// episode 7's tower and location managers, the weapon groups by the episode's boss, the start-up's fog,
// incidental scene, pickups and sun light, and the order of the frame's and the shutdown's calls.
#include "game/flow/level/GM_LevelManager.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/world/incidental/GM_IncidentalSceneInGame.h"
#include "game/flow/level/GM_LevelDetails.h"
#include "game/flow/level/GM_LevelModel.h"
#include "game/flow/level/GM_LevelStream.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/render/renderstates/GM_ReenableDepthWrite.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/flow/UT_GameConfig.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/scenes/GM_OcclusionManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/world/GM_FerronisDevouraxLocationManager.h"
#include "game/world/GM_FerronisTowerManager.h"
#include "foundation/maths/ML_Sphere.h"
#include "game/world/GM_PickupBase.h"
#include "game/world/GM_PickupManager.h"
#include "game/world/GM_WorldLevelObjects.h"
#include "graphics/effects/GX_WaterEffect.h"
#include "graphics/scene/GX_NameRegistry.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFogPS2.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_DatabaseText.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_PrimitiveRecordingDevice.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WaterState.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tests/support/TS_ZipWriter.h"

#include "tests/support/TS_RecordingDevice.h"

#include "tests/support/TS_WeatherFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Folder of the sample's level files, relative to the temporary data root.
constexpr const char* kSampleDirectory = "Levels/Sample/";

// A scene file of plain nodes below one root, each named and drawn (attribute 0x1).
std::string SceneFile(const std::vector<std::string>& names) {
  gxSceneNode root;
  root.SetName("Root");
  for (const std::string& name : names) {
    auto* node = new gxSceneNode;
    node->SetName(name.c_str());
    node->SetFlags(node->GetFlags() | 0x1);
    // Appending keeps the file's nodes in the order of names; the ocean test depends on this when
    // it expects the first occluder plane before the second.
    node->SetParent(&root, gxSceneNode::kLastChild);
  }
  return ts::WriteNode(root, true);
}

// Gives null when no node has the name. Tests use both outcomes, for example to see that a
// streamed node is absent before the frames run and present after them.
gxSceneNode* Find(gxSceneNode& root, const char* name) {
  return root.FindNode(name, [](const qorString& nodeName, const char* wanted) { return nodeName == wanted; });
}

// One tower at the origin of a model with one piece: sucked up, it holds a destruction record whose time the
// manager's frame advances.
void OneTowerOfOnePiece(gmFerronisTowerManager& towers) {
  // The pieces are counted in the model (bits), not in the tower. The tower itself is left as its
  // default, so a sphere of radius 1 round the origin reaches it, and callers then read
  // destruction 0.
  towers.GetModels().resize(1);
  towers.GetModels()[0].bits.resize(1);
  towers.GetTowers().resize(1);
}

// Sets up everything a level manager needs except the manager itself: the systems, the sample's
// data files, a scene with its tree, and a model archive. A test writes the level files it wants,
// chooses episode and configuration, and only then calls Make and a start-up step.
class LevelManager : public ::testing::Test {
 protected:
  void SetUp() override {
    gxSystem::Startup();
    dbDictionaryManager::Startup(true);
    // The data files are written before gmMetaGame::Startup, so that the meta game finds them when
    // it starts.
    ts::WriteWeatherFiles(root);
    ts::WriteSampleMetaGame(root);
    gmMetaGame::Startup();
    // The recorder keeps a pointer to this fixture's vector, so TearDown has to take it back
    // before the fixture is destroyed.
    gmCallRecord::SetRecord(&calls);
    // As the game shell does: the level's world objects are game/world's.
    gmWorldLevelObjects::Register();
    Configure();
    scene = std::make_unique<gxScene>();
    tree = std::make_unique<gmSceneTreeManager>(scene.get(), true, false);
    archive = std::make_unique<gmModelArchive>();
    // Start-up is expected to turn this on; beginning with false lets the start-up test see the
    // change. TearDown puts true back.
    gxxSceneFog_PS2::s_smoothFogTable = false;
  }
  void TearDown() override {
    // Taken down in the reverse of the order of creation: the manager goes before the archive and
    // the tree it works with, and the tree before the scene it was built over.
    manager.reset();
    archive.reset();
    tree.reset();
    scene.reset();
    gmPlayerManager::Clear();
    gmLevelModel::m_joinGraphAndMesh = false;
    gmVisualEnvironmentState::Shutdown();
    gxxSceneFog_PS2::s_smoothFogTable = true;
    gmCallRecord::SetRecord(nullptr);
    // The registration is global to the program, so the one made in SetUp is withdrawn here
    // instead of reaching the next test.
    gmLevelWorldObjects::Register(nullptr);
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    // Later tests read the sample's episode 0 through the meta game's records.
    Episode(0);
    // Episode goes through the meta game's episode data, so the meta game can shut down only after
    // the call above.
    gmMetaGame::Shutdown();
    dbDictionaryManager::Shutdown();
    gxSystem::Shutdown();
  }

  // Each configuration in a file of its own: the dictionary manager keeps a dictionary it has read.
  void Configure(const ts::GameConfigChanges& changes = {}) {
    // SetUp has already started a configuration, so a test that calls this again replaces it. A
    // manager made afterwards then works with the new values.
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    // SetUp's call writes configs/0_defs.tmd, a test's first own call configs/1_defs.tmd, and so
    // on.
    const std::string name = "configs/" + std::to_string(m_configurations++) + "_defs.tmd";
    root.Write(name, ts::GameConfigDictionary(false, changes));
    // The file is written under a path relative to the root, but the configuration is started with
    // a leading slash before the same path.
    utGameConfig::Startup(qorString(("/" + name).c_str()));
  }
  // Has to come before the load step that depends on it: the choice of geometry file, the ocean
  // and the boss's weapons all follow the episode current at that moment.
  void Episode(int episode) { gmMetaGame::GetEpisodeData()->SetEpisode(episode); }

  // Both geometry files in the sample's directory and in the top one (the episodes without a record of
  // their own), each with a node that tells which was read.
  void WriteGeometry(const std::vector<std::string>& extra = {}) {
    for (const char* directory : {kSampleDirectory, ""}) {
      // FromGraph marks the file read by the episodes that join a mesh container, FromGeometry the
      // one read by episode 7. A test finds out which file was loaded by looking for the marker.
      std::vector<std::string> graph = {"FromGraph", "OcclusionMap"};
      std::vector<std::string> episode7 = {"FromGeometry", "OcclusionMap"};
      // The extra nodes go into both files, after the two fixed ones, so a test that names them
      // works for whichever file its episode reads.
      graph.insert(graph.end(), extra.begin(), extra.end());
      episode7.insert(episode7.end(), extra.begin(), extra.end());
      root.Write(std::string(directory) + "Geometry/geometry.graph.gbin", SceneFile(graph));
      root.Write(std::string(directory) + "Geometry/Geometry.gbin", SceneFile(episode7));
    }
  }

  // The new manager is built before the assignment destroys a previous one, so a second call
  // without manager.reset() has two alive for a moment. The returned reference ends with
  // manager.reset().
  gmLevelManager& Make() {
    manager = std::make_unique<gmLevelManager>();
    return *manager;
  }

  // Keeps the recorded order and the repeats: with a and b wanted, the calls a, x, b, a give a, b,
  // a. Comparing the result with a list therefore checks both the order and that nothing ran
  // twice.
  std::vector<std::string> CallsFrom(const std::vector<std::string>& wanted) const {
    std::vector<std::string> seen;
    for (const std::string& call : calls)
      if (std::find(wanted.begin(), wanted.end(), call) != wanted.end()) seen.push_back(call);
    return seen;
  }

  tsTempDataRoot root;
  std::vector<std::string> calls;
  // If TearDown did not empty these pointers, the language would destroy them from the last
  // declared to the first, which is the order TearDown uses. Keep the declarations in order of
  // dependence.
  std::unique_ptr<gxScene> scene;
  std::unique_ptr<gmSceneTreeManager> tree;
  std::unique_ptr<gmModelArchive> archive;
  std::unique_ptr<gmLevelManager> manager;

 private:
  // Numbers the configuration files within one test, so that no name is used twice.
  int m_configurations = 0;
};

TEST_F(LevelManager, Episode7LoadsGeometryWithoutTheJoinAndTheOthersTheGraphWithIt) {
  WriteGeometry();
  struct Case {
    int episode;
    const char* read;
    bool joined;
  };
  // Episodes 0 and 2 stand for the joined case and 7 for the other. Four signs are checked: the
  // marker node, the message about the container, the static root, and the join flag.
  for (const Case& c : {Case{0, "FromGraph", true}, Case{2, "FromGraph", true}, Case{7, "FromGeometry", false}}) {
    SCOPED_TRACE(c.episode);
    Episode(c.episode);
    gmLevelManager& level = Make();
    testing::internal::CaptureStderr();
    level.Startup_AddDefaultScene();
    const std::string output = testing::internal::GetCapturedStderr();
    ASSERT_NE(level.GetLevelModel(), nullptr);
    EXPECT_NE(Find(*level.GetLevelModel(), c.read), nullptr);
    // The join looks for the level's mesh container, which these levels do not have.
    EXPECT_EQ(output.find("no mesh container \"Levels/Sample/geometry/geometry.mesh.gbin\"") != std::string::npos,
              c.joined)
        << output;
    // The static root is set although the container could not be found, so it shows that the join
    // was asked for, not that geometry arrived.
    EXPECT_EQ(gmLevelModel::m_StaticSceneRoot != nullptr, c.joined);
    // The flag is global and must be off again after either kind of load, or the next level would
    // be joined by mistake.
    EXPECT_FALSE(gmLevelModel::m_joinGraphAndMesh);
    manager.reset();
    // The background scene hangs in the tree, not in the manager. It is deleted by hand so that
    // the next episode's scene is the first child of an empty partition.
    delete tree->GetPartition(gmSceneTreeManager::c_staticScene)->GetFirstChild();
  }
}

TEST_F(LevelManager, TheBackgroundSceneHoldsTheLevelModelAndEndsWithADepthWriteReset) {
  WriteGeometry();
  gmTextureArchive textures;
  // Any class other than the 6 used while loading would do; with 2 the check further down can tell
  // a restored value from one left behind.
  textures.SetClassForNewTextures(2);
  gmLevelManager& level = Make();
  // Has to be in the list before the load, which registers the names found in the level details.
  // ExporterInfo is registered without being listed here.
  level.GetLevelDetails()->GetSignificantNodeNames().push_back("Significant");
  level.Startup_AddDefaultScene();
  gxSceneNode* background = level.GetStaticScene();
  ASSERT_NE(background, nullptr);
  EXPECT_STREQ(background->GetName(), "Background (static) Scene");
  EXPECT_EQ(background->GetParent(), tree->GetPartition(gmSceneTreeManager::c_staticScene));
  // Exactly two children in this order: a reset placed before the model could not undo what
  // drawing the model did to the depth writes.
  ASSERT_EQ(background->GetChildCount(), 2);
  EXPECT_EQ(background->GetChild(0), level.GetLevelModel());
  auto* reset = dynamic_cast<gmReenableDepthWrite*>(background->GetChild(1));
  ASSERT_NE(reset, nullptr);
  EXPECT_NE(reset->GetFlags() & 0x1, 0u);
  {
    // Drawn after the level, it gives the device its depth writes back.
    tsRecordingDevice device;
    // Made after the device and destroyed before it, as C++ destroys locals in reverse order.
    gmRegulatedRenderStateEnvironment regulations;
    // Drops whatever the set-up sent to the device, so that the list compared below holds only
    // what Render itself asks for.
    device.ClearCalls();
    reset->Render();
    EXPECT_EQ(device.CallsNamed("SetRenderOption"), std::vector<std::string>{"SetRenderOption(7, 1)"});
  }
  EXPECT_EQ(textures.GetClassForNewTextures(), 2) << "the level loads with class 6 and puts the old one back";
  EXPECT_TRUE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategorySceneNode, "ExporterInfo"));
  EXPECT_TRUE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategorySceneNode, "Significant"));
  // Shutdown takes back both names, the fixed one and the one from the level details.
  level.Shutdown();
  EXPECT_FALSE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategorySceneNode, "ExporterInfo"));
  EXPECT_FALSE(gxNameRegistry::IsRegisteredName(gxNameRegistry::kCategorySceneNode, "Significant"));
}

TEST_F(LevelManager, GeometryThatDoesNotLoadIsFatal) {
  // No geometry has been written here, so the load has to fail. EXPECT_EXIT runs the statement in
  // a child process; this process keeps its manager, and TearDown works as usual.
  Make();
  EXPECT_EXIT(manager->Startup_AddDefaultScene(), ::testing::ExitedWithCode(1),
              "Could not load main static scene geometry\n\nFilename: Levels/Sample/Geometry/geometry.graph");
}

// The ocean's water needs the graphics device's low memory for its grids and textures.
class LevelOcean : public LevelManager {
 protected:
  void SetUp() override {
    // The base goes first, since it starts the graphics system and the scene that the rest builds
    // on.
    LevelManager::SetUp();
    // The allocator is a static shared by the whole program, so the old one is remembered here and
    // put back in TearDown.
    m_previousAllocator = gxMicrocodeClient::ms_DMAMemAllocator;
    gxMicrocodeClient::ms_DMAMemAllocator = &memory;
    memory.Install();
    // Loading the default scene hands the level's invisible occluder planes to this manager, so it
    // must be running before any load.
    gmOcclusionManager::Startup();
  }
  void TearDown() override {
    // Repeats the base's resets so that the scene's objects go while the device still exists, and
    // the device goes before the base shuts the graphics system down. The base then finds empty
    // pointers, and resetting those does nothing.
    manager.reset();
    archive.reset();
    tree.reset();
    scene.reset();
    device.reset();
    LevelManager::TearDown();
    gmOcclusionManager::Shutdown();
    gxMicrocodeClient::ms_DMAMemAllocator = m_previousAllocator;
    // The water's state and the settings below are globals that outlive the fixture; a level with
    // an ocean changes them, so they return to neutral values.
    tsResetWaterState();
    g_waterPosition = mlVector3D(0.0f, 0.0f, 0.0f);
    g_waterAngle = 0.0f;
    g_waterScale = 1.0f;
    g_oceanHack_isLevelAircraftCarrier = false;
  }

  // Created with the fixture itself, so it already exists when SetUp starts the graphics system.
  std::unique_ptr<tsPrimitiveRecordingDevice> device = std::make_unique<tsPrimitiveRecordingDevice>();
  tsLowMemoryTextureNotify memory;
  gxTextureNative_Playstation2_Notify* m_previousAllocator = nullptr;
};

TEST_F(LevelOcean, OnlyEpisodes3And6HaveTheOceanUnlessAllLevelsDo) {
  // The two planes differ in case and have Hill between them, so the search has to ignore case,
  // pass over other nodes and keep the file's order.
  WriteGeometry({"Ocean_Floor", "magic_occlusion_plane_1", "Hill", "MAGIC_OCCLUSION_PLANE_2"});
  struct Case {
    bool ocean;
    bool allLevels;
    int episode;
    // True when oceanSimulation is on and either the episode is 3 or 6 or all levels have the
    // ocean. The second switch alone is not enough: {false, true, 6} has no water.
    bool water;
    float angle;
    // Expected z of the water's position. It differs by episode: 6.3 in episode 3, -43 in 1,
    // -339.6 in 4, and -13 in 6 and 0.
    float height;
    bool carrier;
  };
  const Case cases[] = {
      {true, false, 0, false, 0, 0, false},          {true, false, 1, false, 0, 0, false},
      {true, false, 2, false, 0, 0, false},          {true, false, 3, true, -40.0f, 6.3f, true},
      {true, false, 4, false, 0, 0, false},          {true, false, 6, true, 220.0f, -13.0f, false},
      {true, false, 7, false, 0, 0, false},          {false, false, 3, false, 0, 0, false},
      {false, true, 6, false, 0, 0, false},          {true, true, 1, true, 220.0f, -43.0f, false},
      {true, true, 4, true, 220.0f, -339.6f, false}, {true, true, 0, true, 220.0f, -13.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ocean " + std::to_string(c.ocean) + " all " + std::to_string(c.allLevels) + " episode " +
                 std::to_string(c.episode));
    ts::GameConfigChanges changes;
    changes.values = {{"oceanSimulation", c.ocean ? "true" : "false"},
                      {"oceanSimulationAllLevels", c.allLevels ? "true" : "false"}};
    Configure(changes);
    Episode(c.episode);
    // Starting values that no row with water expects, so an ocean that failed to set them would
    // show, and so would a level without one that touched them.
    g_waterAngle = 1.0f;
    g_waterPosition = mlVector3D(0.0f, 0.0f, 1.0f);
    g_waterScale = 1.0f;
    // Starts as the opposite of the value expected with water. Episode 6 begins with true and must
    // end with false, so the flag has to be written, not merely left alone.
    g_oceanHack_isLevelAircraftCarrier = !c.carrier;
    // The list holds plain pointers to nodes of the previous case's level, which was deleted at
    // the end of that round.
    gmOcclusionManager::GetInstance()->SetMagicInvisibleOccluders({});
    gmLevelManager& level = Make();
    level.Startup_AddDefaultScene();
    gmLevelModel* model = level.GetLevelModel();
    ASSERT_NE(model, nullptr);
    // The ocean's container is added after the loaded nodes, so it is the last child. Without an
    // ocean some other node stands there and the name does not match.
    gxSceneNode* container = model->GetChild(model->GetChildCount() - 1);
    const bool hasWater = std::string(container->GetName()) == "Ocean simulation";
    EXPECT_EQ(hasWater, c.water);
    const std::vector<gxSceneNode*>& occluders = gmOcclusionManager::GetInstance()->GetMagicInvisibleOccluders();
    if (c.water) {
      auto* water = dynamic_cast<gxxWaterEffect*>(container->GetFirstChild());
      ASSERT_NE(water, nullptr);
      // The container only holds the effect, which draws through list 17; the effect's own first
      // child uses list 11.
      EXPECT_EQ(water->GetDisplayListIndex(), 17);
      EXPECT_EQ(water->GetFirstChild()->GetDisplayListIndex(), 11);
      EXPECT_FLOAT_EQ(g_waterAngle, c.angle);
      EXPECT_FLOAT_EQ(g_waterPosition.z, c.height);
      // The scale is the same for every row with water; angle, height and the carrier flag are
      // what vary.
      EXPECT_FLOAT_EQ(g_waterScale, 6.0f);
      EXPECT_EQ(g_oceanHack_isLevelAircraftCarrier, c.carrier);
    } else {
      EXPECT_FLOAT_EQ(g_waterAngle, 1.0f) << "the water's settings stay";
      EXPECT_FLOAT_EQ(g_waterPosition.z, 1.0f);
      EXPECT_EQ(g_oceanHack_isLevelAircraftCarrier, !c.carrier);
    }
    // The invisible occluder planes, whatever the case of their names, with the ocean or without it.
    ASSERT_EQ(occluders.size(), 2u);
    EXPECT_STREQ(occluders[0]->GetName(), "magic_occlusion_plane_1");
    EXPECT_STREQ(occluders[1]->GetName(), "MAGIC_OCCLUSION_PLANE_2");
    manager.reset();
    delete tree->GetPartition(gmSceneTreeManager::c_staticScene)->GetFirstChild();
  }
}

TEST_F(LevelOcean, OceanNodesOfTheLevelModelAreNotDrawn) {
  // The word stands at the start of one name and in the middle of another, in different case; Hill
  // is the control that must stay drawn.
  WriteGeometry({"Ocean_Floor", "Hill", "deep_OCEAN_rocks"});
  Episode(3);
  gmLevelManager& level = Make();
  level.Startup_AddDefaultScene();
  gmLevelModel* model = level.GetLevelModel();
  for (const char* name : {"Ocean_Floor", "Hill", "deep_OCEAN_rocks"}) {
    gxSceneNode* node = Find(*model, name);
    ASSERT_NE(node, nullptr) << name;
    // The load may already have hidden some of these nodes. Turning them all on again makes sure
    // that a cleared flag below comes from the direct call to Startup_OceanSimulation.
    node->SetFlags(node->GetFlags() | 0x1);
  }
  // The name would match, but the node belongs to no level, so it shows that the search stays
  // inside the model.
  gxSceneNode outside;
  outside.SetName("ocean_outside");
  outside.SetFlags(0x1);
  level.Startup_OceanSimulation();
  EXPECT_EQ(Find(*model, "Ocean_Floor")->GetFlags() & 0x1, 0u);
  EXPECT_EQ(Find(*model, "deep_OCEAN_rocks")->GetFlags() & 0x1, 0u);
  EXPECT_NE(Find(*model, "Hill")->GetFlags() & 0x1, 0u);
  EXPECT_NE(outside.GetFlags() & 0x1, 0u) << "only the level model's nodes";
}

TEST_F(LevelManager, Episode7FindsItsTowerAndLocationManagersByName) {
  WriteGeometry();
  // The same nodes with the same names are offered to both episodes; episode 0 shows that the
  // names alone are not enough.
  for (const int episode : {7, 0}) {
    SCOPED_TRACE(episode);
    Episode(episode);
    gmLevelManager& level = Make();
    level.Startup_AddDefaultScene();
    auto* loaded = new gxSceneNode;
    auto* towers = new gmFerronisTowerManager;
    // The case is deliberately unlike the TowerManager used in other tests, as the search ignores
    // it.
    towers->SetName("towermanager");
    towers->SetParent(loaded, gxSceneNode::kLastChild);
    // The tower is filled in before InitialiseLevelModel, because that call also initialises the
    // tower manager it finds.
    OneTowerOfOnePiece(*towers);
    auto* locations = new gmFerronisDevouraxLocationManager;
    locations->SetName("DEVOURAXLOCATIONMANAGER");
    locations->SetParent(loaded, gxSceneNode::kLastChild);
    level.InitialiseLevelModel(loaded);
    if (episode == 7) {
      EXPECT_EQ(level.GetTowerManager(), towers);
      EXPECT_TRUE(towers->IsInitialised());
      EXPECT_EQ(level.GetLocationManager(), locations);
      // Fills destruction 0. Its time then rises above 0 only if Update passes the frame on to the
      // towers.
      towers->SuckUpTowersInRange(mlxSphere(mlVector3DZero, 1.0f));
      level.Update(0.1f);
      EXPECT_GT(towers->GetDestructions()[0].time, 0.0f) << "the towers' frame ran";
    } else {
      EXPECT_EQ(level.GetTowerManager(), nullptr);
      EXPECT_FALSE(towers->IsInitialised());
      EXPECT_EQ(level.GetLocationManager(), nullptr);
    }
    level.Shutdown();
    // Shutdown must forget both pointers, since the nodes behind them are deleted with the scene
    // just below.
    EXPECT_EQ(level.GetTowerManager(), nullptr);
    EXPECT_EQ(level.GetLocationManager(), nullptr);
    manager.reset();
    delete tree->GetPartition(gmSceneTreeManager::c_staticScene)->GetFirstChild();
  }
}

TEST_F(LevelManager, AFrameWithoutAStreamedSceneChangesNothing) {
  WriteGeometry();
  gmLevelManager& level = Make();
  level.Startup_AddDefaultScene();
  // Names and child count are taken after the load and compared after two frames, so a node added,
  // lost or moved would show.
  const std::vector<std::string> before = ts::ChildNames(*level.GetLevelModel());
  const int nodes = level.GetStaticScene()->GetChildCount();
  level.Update(1.0f / 30.0f);
  level.Update(1.0f / 30.0f);
  EXPECT_EQ(ts::ChildNames(*level.GetLevelModel()), before);
  EXPECT_EQ(level.GetStaticScene()->GetChildCount(), nodes);
  // A null scene is accepted and leaves the model as it was.
  level.InitialiseLevelModel(nullptr);
  EXPECT_EQ(ts::ChildNames(*level.GetLevelModel()), before);
}

TEST_F(LevelManager, AStreamedLevelIsNotFatalAndArrivesThroughTheFrame) {
  WriteGeometry();
  root.Write("Levels/Sample/Geometry/Geometry.zip",
             ts::ZipWriter().Add("Geometry.gbin", SceneFile({"Streamed", "OcclusionMap"})).Build());
  // The stream is started by the test, not by the fixture, and has to run before LoadLevel uses
  // it.
  gmLevelStream::Startup();
  gmLevelManager& level = Make();
  level.Startup_AddDefaultScene();
  // The default scene was loaded for the earlier episode, from the graph file. Changing to 7 only
  // now makes LoadLevel look for Geometry.gbin, which the zip holds.
  Episode(7);
  level.LoadLevel(false);
  EXPECT_EQ(Find(*level.GetLevelModel(), "Streamed"), nullptr) << "not yet";
  // Frames run until the node arrives, but at most 20, so a stream that never delivers ends in a
  // failed check instead of an endless loop.
  for (int frame = 0; frame < 20 && Find(*level.GetLevelModel(), "Streamed") == nullptr; ++frame)
    level.Update(1.0f / 30.0f);
  EXPECT_NE(Find(*level.GetLevelModel(), "Streamed"), nullptr);
  EXPECT_NE(Find(*level.GetLevelModel(), "FromGraph"), nullptr) << "beside the level loaded before";
  // The manager goes first, while the stream it loads through is still running.
  manager.reset();
  gmLevelStream::Shutdown();
}

TEST_F(LevelManager, TheBossTypeAddsItsWeaponGroup) {
  struct Case {
    std::uint64_t boss;
    int group;
  };
  // The whole value is compared, not single bits: 0xC0000000 contains 0x80000000, yet gives 0
  // where 0x80000000 alone gives 0x40.
  const Case cases[] = {{0x80000000ull, 0x40},
                        {0x20000000ull, 0x80},
                        {0x10000000ull, 0x20},
                        {0x04000000ull, 0x08},
                        {0x08000000ull, 0x10},
                        {0x40000000ull, 0},
                        {1, 0},
                        {0xC0000000ull, 0}};
  for (const Case& c : cases) EXPECT_EQ(gmLevelManager::BossWeaponGroup(c.boss), c.group) << std::hex << c.boss;

  // Through the episode's record: the sample's episode 0 has no boss, 2 boss type 1, 7 boss type 5; episode 2's
  // record is given boss type 4 (bit 0x80000000).
  auto* record = const_cast<gmMetaGameEpisodeStaticData*>(gmMetaGame::GetStaticData()->GetEpisodeStaticData(2));
  // The record belongs to the meta game's static data and is changed through a const_cast, so its
  // own value is kept and written back at the end.
  const std::uint64_t sampleBoss = record->m_bossType;
  // Each row holds the episode, the boss type to write (-1 leaves the record alone) and the
  // expected groups. The groups start from 7 and gain the boss's bit: 7 | 0x80 = 0x87, 7 | 0x10 =
  // 0x17, 7 | 0x40 = 0x47.
  for (const auto& [episode, bossType, groups] :
       std::vector<std::tuple<int, int, int>>{{0, -1, 7}, {7, -1, 0x87}, {2, 1, 0x17}, {2, 4, 0x47}}) {
    SCOPED_TRACE(episode);
    if (bossType >= 0) record->m_bossType = gmMetaGameEpisodeStaticData::BossTypeBits(bossType);
    Episode(episode);
    // A new weapon system for each row, so the created groups and the call count start afresh.
    gmWeaponSystem2 weapons;
    Make().Startup_InitWeapons();
    EXPECT_EQ(weapons.GetCreatedGroups(), groups);
    // The boss's group is merged into the mask before the single create call, not added by a
    // second one.
    EXPECT_EQ(weapons.GetCreateCalls(), 1);
  }
  record->m_bossType = sampleBoss;
}

TEST_F(LevelManager, StartupSetsFogIncidentalsPickupsAndTheSunLight) {
  WriteGeometry();
  gmVisualEnvironmentState::Startup();
  // A vector of length 1 (0.36 + 0.64), set before Startup because the level's light is derived
  // from it.
  gmVisualEnvironmentState::s_instance->SetSunDirection(mlVector3D(0.6f, 0.0f, 0.8f));
  gmLevelManager& level = Make();
  level.Startup(scene.get());
  gxSceneEnvironment* environment = scene->GetEnvironment();
  EXPECT_EQ(environment->GetFog()->GetFogRenderMode(19), 1);
  EXPECT_EQ(environment->GetFog()->GetFogRenderMode(23), 3);
  EXPECT_TRUE(gxxSceneFog_PS2::s_smoothFogTable);
  const gxSceneLighting* light = environment->GetLighting();
  // The light points away from the sun's direction: (0.6, 0, 0.8) becomes (-0.6, 0, -0.8).
  EXPECT_FLOAT_EQ(light->direction.x, -0.6f);
  EXPECT_FLOAT_EQ(light->direction.y, 0.0f);
  EXPECT_FLOAT_EQ(light->direction.z, -0.8f);
  EXPECT_EQ(light->color, gxColorWhite);
  EXPECT_FLOAT_EQ(light->ambientScale, 0.5f);
  EXPECT_FLOAT_EQ(light->lightScale, 1.0f);

  gmIncidentalSceneInGame* incidentals = level.GetIncidentalSceneInGame();
  ASSERT_NE(incidentals, nullptr);
  EXPECT_TRUE(incidentals->IsStarted());
  EXPECT_EQ(incidentals->GetParent(), tree->GetPartition(1));
  EXPECT_EQ(incidentals->GetDisplayListIndex(), 11);
  ASSERT_EQ(incidentals->GetChildCount(), 1);
  // The incidentals carry a depth write reset of their own, separate from the one behind the level
  // model.
  EXPECT_NE(dynamic_cast<gmReenableDepthWrite*>(incidentals->GetChild(0)), nullptr);
  EXPECT_NE(incidentals->GetChild(0)->GetFlags() & 0x1, 0u);
  ASSERT_NE(gmPickupManager::GetInstance(), nullptr);
  // Below the pickups' shader and texture switchers.
  EXPECT_EQ(gmPickupManager::GetInstance()->GetParent()->GetParent()->GetParent(), tree->GetPartition(11));
  EXPECT_NE(level.GetWeatherManager(), nullptr);
  EXPECT_EQ(level.GetWeatherManager(), gmWeatherManager::GetInstance());

  level.Shutdown();
  EXPECT_EQ(level.GetIncidentalSceneInGame(), nullptr);
  // Unlike the background scene, which other tests delete by hand, the incidental scene leaves the
  // tree with Shutdown.
  EXPECT_EQ(tree->GetPartition(1)->GetFirstChild(), nullptr);
  EXPECT_EQ(gmWeatherManager::GetInstance(), nullptr);
  EXPECT_EQ(level.GetWeatherManager(), nullptr);
}

// One prototype "Crate" (its model an empty node) and one record naming it, in the sample episode's folder.
void WriteIncidentals(tsTempDataRoot& root) {
  tsWritingSerialiser prototypes(true);
  {
    gmIncidentalScene writer(true);
    gmIncidentalPrototype crate;
    // The record below asks for "crate" in lower case, so finding the prototype also shows that
    // the lookup ignores case.
    crate.name = "Crate";
    writer.AddPrototype(crate);
    writer.SerialisePrototypeSet(prototypes, false);
  }
  root.Write("Levels/Sample/Incidentals/IncidentalPrototypes.bin", prototypes.Bytes());
  // The scene's database includes this definition file by name, so it has to stand at the top of
  // the data root.
  root.Write("incidentals.tmd", ts::SampleDataFile("incidentals.tmd"));
  root.Write("Levels/Sample/Incidentals/IncidentalScene.tdb",
             ts::DatabaseText({"/incidentals.tmd"}, {{"IncidentalObject", {{"Position", "3 4 0"}, {"Prototype", "\"crate\""}}}}));
}

TEST_F(LevelManager, IncidentalsLoadFromTheEpisodeDirectoryWhenSwitchedOn) {
  WriteGeometry();
  WriteIncidentals(root);
  // The files stay in place for both rounds, so the counts of 0 in the second come from the switch
  // alone.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    ts::GameConfigChanges changes;
    changes.values = {{"enableIncidentals", on ? "true" : "false"}};
    Configure(changes);
    Make().Startup(scene.get());
    const gmIncidentalSceneInGame* incidentals = manager->GetIncidentalSceneInGame();
    ASSERT_NE(incidentals, nullptr);
    EXPECT_EQ(incidentals->PrototypeCount(), on ? 1 : 0);
    // Has to hold before Object(0) is read below, hence an ASSERT where the line above only
    // expects.
    ASSERT_EQ(incidentals->ObjectCount(), on ? 1 : 0);
    if (on) {
      // The record found its prototype by name, and stands where the database places it.
      EXPECT_EQ(incidentals->Object(0)->prototypeIndex, 0);
      EXPECT_FLOAT_EQ(incidentals->Object(0)->transform.GetTranslation().y, 4.0f);
      // 96 spare slots beyond the gathered record.
      EXPECT_EQ(incidentals->ObjectCapacity(), 97);
    }
    manager->Shutdown();
    manager.reset();
    // The pickup manager hangs in the tree, so it is deleted by hand like the background scene,
    // and the next round's Startup begins without either.
    delete gmPickupManager::GetInstance();
    delete tree->GetPartition(gmSceneTreeManager::c_staticScene)->GetFirstChild();
  }
  // Without the files, nothing is read.
  std::filesystem::remove(root.Folder() + "/Levels/Sample/Incidentals/IncidentalPrototypes.bin");
  std::filesystem::remove(root.Folder() + "/Levels/Sample/Incidentals/IncidentalScene.tdb");
  Configure();
  Make().Startup(scene.get());
  // Missing files are no error: Startup still makes an incidental scene, only an empty one.
  EXPECT_EQ(manager->GetIncidentalSceneInGame()->PrototypeCount(), 0);
  EXPECT_EQ(manager->GetIncidentalSceneInGame()->ObjectCount(), 0);
  manager->Shutdown();
}

// The level manager reaches the world objects only through what game/world registered: with nothing registered
// a level starts, runs its frames (the home world's towers among its nodes included) and shuts down without any.
TEST_F(LevelManager, WithoutTheWorldObjectsRegisteredALevelHasNoIncidentalsPickupsOrTowers) {
  // Withdraws what SetUp registered. It has to come before Startup, which makes the incidentals
  // and the pickups.
  gmLevelWorldObjects::Register(nullptr);
  WriteGeometry();
  // The incidental files are there and the episode is the one that looks for towers, so nothing
  // below can be missing merely for want of data.
  WriteIncidentals(root);
  Episode(7);
  gmLevelManager& level = Make();
  level.Startup(scene.get());
  EXPECT_EQ(level.GetIncidentalSceneInGame(), nullptr);
  EXPECT_EQ(tree->GetPartition(1)->GetFirstChild(), nullptr);
  EXPECT_EQ(gmPickupManager::GetInstance(), nullptr);
  auto* towers = new gmFerronisTowerManager;
  towers->SetName("TowerManager");
  auto* extra = new gxSceneNode;
  towers->SetParent(extra, gxSceneNode::kLastChild);
  level.InitialiseLevelModel(extra);
  EXPECT_EQ(level.GetTowerManager(), nullptr);
  EXPECT_FALSE(towers->IsInitialised());
  calls.clear();
  level.Update(1.0f / 30.0f);
  // With no incidental scene this call has nothing to compile and must simply return.
  level.CompileIncidentalStateBlocks();
  EXPECT_TRUE(towers->GetDestructions()[0].IsIdle());
  EXPECT_EQ(towers->GetDestructions()[0].time, 0.0f) << "an uninitialised manager does not run";
  level.Shutdown();
}

TEST_F(LevelManager, TheFrameAndTheShutdownKeepTheirOrder) {
  WriteGeometry();
  root.Write("creature.tmd", ts::SampleDataFile("creature.tmd"));
  // A creature database without instances: enough for the creature system to start, with no
  // creature to load.
  root.Write("Levels/Sample/creature.tdb",
             "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n}\n~Instances\n{\n}\n");
  Episode(7);
  gmLevelManager& level = Make();
  level.Startup(scene.get());
  auto* towers = new gmFerronisTowerManager;
  towers->SetName("TowerManager");
  OneTowerOfOnePiece(*towers);
  auto* extra = new gxSceneNode;
  towers->SetParent(extra, gxSceneNode::kLastChild);
  level.InitialiseLevelModel(extra);
  // Comes after InitialiseLevelModel, which has found and initialised the tower manager by then.
  towers->SuckUpTowersInRange(mlxSphere(mlVector3DZero, 1.0f));
  level.Startup_CreatureSystem();
  level.Startup_CutSceneSystem();
  // Forgets the calls made during start-up, so that the first entry checked below belongs to
  // Update.
  calls.clear();
  const int creatureFrames = gmCreatureSystem::GetFrameCount();
  // Raised by hand as a probe: finding it lowered after the frame shows that the incidental scene
  // was updated.
  g_gmResetIncidentals = true;
  // A large orb lying in the level: its lifetime runs down by the frame the pickups are given.
  gmPickupManager* pickups = gmPickupManager::GetInstance();
  ASSERT_NE(pickups, nullptr);
  gmPickupBase* orb = pickups->SpawnPickup(gmPickupType_HealthLarge, mlVector3DZero, mlQuaternionIdentity, nullptr);
  ASSERT_NE(orb, nullptr);
  // The time is read before the frame; one update takes off exactly 1/30, while a second would
  // take off 2/30 and fail the check.
  const float timeLeft = orb->GetTimeLeft();
  level.Update(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(orb->GetTimeLeft(), timeLeft - 1.0f / 30.0f) << "the pickups run once in the frame";
  EXPECT_FALSE(g_gmResetIncidentals) << "the incidental scene's update served the reset";
  EXPECT_EQ(gmCreatureSystem::GetFrameCount(), creatureFrames + 1) << "the creatures' frame runs once";
  const float towerTime = towers->GetDestructions()[0].time;
  EXPECT_GT(towerTime, 0.0f) << "the towers run in the frame";
  EXPECT_LT(towerTime, 0.2f) << "once";
  const std::vector<std::string> frame = {
      "gmPlayerManager::ClearContextMessages",
      "gmPlayerManager::UpdateContextMessages",
  };
  // Equal lists mean that each of the two ran once, clearing before updating. The next check adds
  // that clearing comes before every other recorded call of the frame.
  EXPECT_EQ(CallsFrom(frame), frame);
  EXPECT_EQ(calls.front(), frame.front());

  // The creature and cut scene systems were started by steps of their own, yet the one Shutdown
  // has to end them too.
  level.Shutdown();
  EXPECT_EQ(level.GetIncidentalSceneInGame(), nullptr) << "the incidentals go with the level";
  EXPECT_FALSE(gmCutSceneSystem::IsStarted()) << "the cut scenes go with the level";
  EXPECT_FALSE(gmCreatureSystem::IsStarted()) << "the creatures go with the level";
  EXPECT_EQ(gmPlayerManager::GetPlayerCreature(0), nullptr);
  EXPECT_EQ(gmVisualEnvironmentState::s_instance, nullptr);
}

TEST_F(LevelManager, CompilingTheStateBlocksResolvesTheIncidentalPrototypes) {
  WriteGeometry();
  WriteIncidentals(root);
  gmLevelManager& level = Make();
  level.Startup(scene.get());
  const gmIncidentalSceneInGame* incidentals = level.GetIncidentalSceneInGame();
  ASSERT_EQ(incidentals->PrototypeCount(), 1);
  gxSceneNode* model = incidentals->Prototype(0)->scene;
  ASSERT_NE(model, nullptr);
  // Set to 0 so that the 14 found afterwards can only come from compiling.
  model->SetDisplayListIndex(0);
  level.CompileIncidentalStateBlocks();
  // The prototypes' trees and the scene's own draw through the incidentals' list.
  EXPECT_EQ(model->GetDisplayListIndex(), 14);
  // After Startup the scene draws through list 11, as the start-up test checks; compiling moves it
  // to 14 together with its prototypes.
  EXPECT_EQ(incidentals->GetDisplayListIndex(), 14);
  level.Shutdown();
}

TEST_F(LevelManager, TheInstanceLivesWithTheManager) {
  // Holds only if the tests before this one let go of their managers, which the fixture's TearDown
  // does.
  EXPECT_EQ(gmLevelManager::s_instance, nullptr);
  Make();
  EXPECT_EQ(gmLevelManager::s_instance, manager.get());
  // The constructor makes no scenes: until a start-up step has run, these getters give null.
  EXPECT_EQ(manager->GetIncidentalSceneInGame(), nullptr);
  EXPECT_EQ(manager->GetStaticScene(), nullptr);
  manager.reset();
  EXPECT_EQ(gmLevelManager::s_instance, nullptr);
}

}  // namespace
