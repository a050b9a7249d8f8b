// The level's creature database ("Levels/Sample/creature", the text form or, when the input does not start
// like one, the binary form) over the sample disc's creature dictionary, meta game and navigation map: the creature
// system makes its creatures through the factory (triggers, spawners and the rest) and starts them up, then 100 frames
// run while player 0 walks onto the sample ramp and round it, so that triggers fire and spawners spawn. Then the same
// input as the yard's ("Levels/Yard/creature", the disc's configuration naming the yard's folder) over the yard's
// navigation map and cover points: 100 frames while player 0 walks out from the centre to the row of soldiers ahead and
// along it. The drop ships' and the icebergs' collision meshes are served as the disc holds them.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/spawning/GM_CreatureSpawner.h"
#include "game/actors/spawning/GM_CreatureSpawnerBalanced.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tools/collision/TL_CollisionMeshes.h"
#include "tools/coverpoints/TL_CoverPoints.h"
#include "tools/pathfinder/TL_PathfinderMap.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 100;
constexpr float kStep = 1.0f / 30.0f;

int g_started = 0;
int g_spawned = 0;
int g_yardStarted = 0;
int g_yardCreatures = 0;

// The disc's configuration with its level folder set to the yard, as the disc builder makes yard.iso's.
const char* const c_yardConfig = "configs/0_defs.tmd";

// What a run starts goes again, also when a fatal error unwinds it. A yard run reads the configuration first.
struct Level {
  explicit Level(bool yard) {
    if (yard) utGameConfig::Startup(qorString("/") + c_yardConfig);
    gmEventSystem::Startup();
    gmActorPoolManager::Startup();
    gmMetaGame::Startup();
  }
  ~Level() {
    if (gmCreatureSystem::IsStarted()) gmCreatureSystem::Shutdown();
    gmPlayerManager::Clear();
    gmMetaGame::Shutdown();
    gmActorPoolManager::Shutdown();
    gmEventSystem::Shutdown();
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
  }
};

// Along the ground to the ramp's middle (in 40 frames), then round the ramp.
mlVector3D PlayerAt(int frame) {
  if (frame < 40) {
    const float t = static_cast<float>(frame) / 40.0f;
    return mlVector3D(-2.0f + 7.0f * t, 1.0f + 5.0f * t, 0.5f * t);
  }
  const float angle = static_cast<float>(frame - 40) * 0.15f;
  return mlVector3D(5.0f + 3.0f * std::sin(angle), 6.0f - 3.0f * std::cos(angle) + 3.0f, 0.5f);
}

// In the yard: from the centre out along +x to the row's near end (10, -2) in 40 frames, then along the row to
// its far end (14, 2) and back.
mlVector3D YardPlayerAt(int frame) {
  if (frame < 40) return mlVector3D(10.0f * static_cast<float>(frame) / 40.0f, -2.0f, 0.0f);
  const float t = 0.5f - 0.5f * std::cos(static_cast<float>(frame - 40) * 0.1f);
  return mlVector3D(10.0f + 4.0f * t, -2.0f + 4.0f * t, 0.0f);
}

// Creatures the level has (the player's among them).
int Creatures() {
  int count = 0;
  for (int id = 1; id <= gmCreatureSystem::GetMaxCreatureID(); ++id)
    count += gmCreatureSystem::FindCreature(id) ? 1 : 0;
  return count;
}

// The data folder's file, or "" without it.
std::string DataFile(const std::string& name) {
  return ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, name);
}

// Creatures that a spawner brought into the level.
int SpawnedBySpawners() {
  int spawned = 0;
  for (int id = 1; id <= gmCreatureSystem::GetMaxCreatureID(); ++id) {
    const gmCreatureBase* c = gmCreatureSystem::FindCreature(id);
    const gmCreatureBase* parent = c != nullptr ? c->GetParent() : nullptr;
    if (parent == nullptr || c->IsStatus(gmCreatureBase::Status_Uninitialised)) continue;
    if (parent->IsOfCreatureType(gmCreatureSpawner::c_creatureType | gmCreatureSpawnerBalanced::c_creatureType))
      ++spawned;
  }
  return spawned;
}

// One level's run: the creature system started (counted in `started`), then the frames with player 0 where `walk`
// puts it. The yard's gives the creatures it has at the end, the sample level's those its spawners brought.
int RunLevel(bool yard, mlVector3D (*walk)(int), int& started) {
  Level level(yard);
  gmCreatureSystem::Startup();
  ++started;
  gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  for (int frame = 0; frame < kFrames; ++frame) {
    if (player != nullptr) player->Teleport(walk(frame));
    gmCreatureSystem::Update(kStep);
  }
  return yard ? Creatures() : SpawnedBySpawners();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool fixed = [] {
    // The levels' combat zones need their navigation maps, built from data/ as the disc tool builds them, and the
    // yard's soldiers its cover points.
    gmEventSystem::Startup();
    std::string mapBytes[2];
    const char* const levels[2] = {"Sample", "Yard"};
    for (int i = 0; i < 2; ++i) {
      std::string error;
      std::unique_ptr<gmPathfinderMap> map = tl::BuildLevelPathfinderMap(ROBOTS_SAMPLE_DATA, levels[i], error);
      if (map != nullptr)
        mapBytes[i] = tl::WritePathfinderMap(*map, true);
      else
        std::fprintf(stderr, "FZ_LevelCreatures: the %s map: %s\n", levels[i], error.c_str());
    }
    gmEventSystem::Shutdown();
    std::vector<tl::CoverPointGroup> cover;
    std::string error;
    std::string coverBytes;
    if (tl::ParseCoverPoints(DataFile("Levels/Yard/coverpoints.txt"), cover, error))
      coverBytes = tl::WriteCoverPoints(cover, true);
    std::string config = DataFile(c_yardConfig);
    const std::string folder = "\"levelDirectory\" \"\" \"\"";
    const std::string::size_type at = config.find(folder);
    if (at != std::string::npos) config.replace(at, folder.size(), "\"levelDirectory\" \"Levels/Yard/\" \"\"");
    fz::Files fixedFiles = {{"creature.tmd", DataFile("creature.tmd")},
                            {"MetaGame.tmd", DataFile("MetaGame.tmd")},
                            {"MetaGame.tdb", DataFile("MetaGame.tdb")},
                            {"Levels/Sample/pathfinder.gbin", mapBytes[0]},
                            {"Levels/Yard/pathfinder.gbin", mapBytes[1]},
                            {"Levels/Yard/coverpoints.gbin", coverBytes},
                            {c_yardConfig, config}};
    // The drop ships' and the icebergs' collision meshes, as the disc tool writes them from data/'s descriptions:
    // without them every level that holds one (the yard's own database among them) ends at its first.
    for (const char* description : {"Anim/Dropship.collision", "Anim/Iceberg/Iceberg.collision"}) {
      std::string meshError;
      for (const tl::CollisionMeshDescription& mesh : tl::ParseCollisionMeshes(DataFile(description), meshError))
        fixedFiles.emplace_back(mesh.path, tl::CollisionMeshFileBytes(mesh));
      if (!meshError.empty()) std::fprintf(stderr, "FZ_LevelCreatures: %s: %s\n", description, meshError.c_str());
    }
    fz::ServeFixedFiles(fixedFiles);
    fz::KeepDictionariesLoaded({"creature.tmd", "MetaGame.tmd"});
    return true;
  }();
  (void)fixed;
  // The text form begins with its version number. The input is served as both levels' database.
  static const std::vector<std::string> text = {"Levels/Sample/creature.tdb", "Levels/Yard/creature.tdb"};
  static const std::vector<std::string> binary = {"Levels/Sample/creature.bdb", "Levels/Yard/creature.bdb"};
  const bool isText = size > 0 && data[0] >= '0' && data[0] <= '9';
  fz::RunWithInput(isText ? text : binary, data, size, [] {
    g_spawned += RunLevel(false, PlayerAt, g_started);
  });
  fz::RunWithInput(isText ? text : binary, data, size, [] {
    g_yardCreatures += RunLevel(true, YardPlayerAt, g_yardStarted);
  });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("creature systems started: %d, spawned by spawners: %d; in the yard: %d started, %d creatures\n",
              g_started, g_spawned, g_yardStarted, g_yardCreatures);
}
