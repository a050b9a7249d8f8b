// The world's creatures and the data beside them, over the sample disc's creature dictionary, meta game and the
// village's navigation map. The input is up to three parts, each parted from the next by a line "~~~~":
// 1. a level's creature database ("Levels/Village/creature", the text form or, when the part does not start like
//    one, the binary form), whose pickups, warp gates and creature barriers the creature factory makes;
// 2. the pickup manager's configuration ("PickupManagerConfig.bmd"), read by the manager the level makes before its
//    creatures;
// 3. a trigger database ("Levels/Village/AimPredictionExclusionZones", text or binary as the first), loaded through
//    `Load` and asked through `Contains` over the village, with and without the last volume found.
// The creature system starts the level (the pickup manager's pools built, the placed pickups spawned), and 200
// frames run while player 0 walks east along the village's road over its orbs and panels and round the glide pack's
// panel, the pickups updated and collected each frame and every panel touched activated once.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"
#include "game/world/GM_PickupBase.h"
#include "game/world/GM_PickupManager.h"
#include "game/world/GM_PickupManagerConfigData.h"
#include "game/world/GM_PickupPanel.h"
#include "game/world/GM_TriggerObjectDatabase.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tools/pathfinder/TL_PathfinderMap.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>


namespace {

constexpr int kFrames = 200;
constexpr float kStep = 1.0f / 30.0f;
constexpr const char* kLevel = "Levels/Village/";
constexpr const char* kZones = "AimPredictionExclusionZones";
// The creature-type bits of the world's creatures: warp gates, placed pickups and creature barriers.
constexpr std::uint64_t kWarpGate = 0x2000000ull;
constexpr std::uint64_t kPickupPlaced = 0x800000ull;
constexpr std::uint64_t kBarrier = 0x100000ull;

int g_configs = 0;
int g_configsVerified = 0;
int g_levels = 0;
int g_worldCreatures = 0;
int g_pickupsSpawned = 0;
int g_panelsActivated = 0;
int g_triggerLoads = 0;
int g_pointsInside = 0;

const char* const c_config = "configs/0_defs.tmd";

std::string DataFile(const std::string& name) {
  return ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, name);
}

// What a level's run starts goes again, also when a fatal error unwinds it, the pickup manager the level manager
// makes before the creatures among it.
struct Level {
  Level() {
    utGameConfig::Startup(qorString("/") + c_config);
    gmEventSystem::Startup();
    gmActorPoolManager::Startup();
    gmMetaGame::Startup();
  }
  ~Level() {
    if (gmCreatureSystem::IsStarted()) gmCreatureSystem::Shutdown();
    if (pickups != nullptr) pickups->Shutdown();
    pickups.reset();
    gmPlayerManager::Clear();
    gmMetaGame::Shutdown();
    gmActorPoolManager::Shutdown();
    gmEventSystem::Shutdown();
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
  }
  std::unique_ptr<gmPickupManager> pickups;
};

// From the arrival east along the road over the orbs and panels (in 120 frames), then round the glide pack's
// panel (x -78) and its sidekick-energy neighbour north of the road.
mlVector3D PlayerAt(int frame) {
  if (frame < 120) return mlVector3D(-100.0f + 35.0f * static_cast<float>(frame) / 120.0f, 0.0f, 0.0f);
  const float angle = static_cast<float>(frame - 120) * 0.12f;
  return mlVector3D(-74.0f + 5.0f * std::sin(angle), 2.0f - 3.0f * std::cos(angle), 0.0f);
}

int WorldCreatures() {
  int count = 0;
  for (int id = 1; id <= gmCreatureSystem::GetMaxCreatureID(); ++id) {
    const gmCreatureBase* c = gmCreatureSystem::FindCreature(id);
    if (c != nullptr && c->IsOfCreatureType(kWarpGate | kPickupPlaced | kBarrier)) ++count;
  }
  return count;
}

void RunLevel() {
  Level level;
  // (Made once the level stands, so that a configuration whose read is fatal unwinds through the level's end.)
  level.pickups = std::make_unique<gmPickupManager>();
  gmCreatureSystem::Startup();
  ++g_levels;
  g_worldCreatures += WorldCreatures();
  g_pickupsSpawned += level.pickups->GetActiveCount();
  gmPlayer* player = gmPlayerManager::GetPlayer(0);
  gmMorphonCreature* creature = gmPlayerManager::GetPlayerCreature(0);
  for (int frame = 0; frame < kFrames; ++frame) {
    if (creature != nullptr) creature->Teleport(PlayerAt(frame));
    gmCreatureSystem::Update(kStep);
    level.pickups->UpdatePickups(kStep);
    level.pickups->CollectPickups(player, false);
    // Each panel the robot stands on is opened, as the context button would.
    if (creature == nullptr) continue;
    for (gmPickupBase* p = level.pickups->GetFirstActivePickup(); p != nullptr;) {
      gmPickupBase* next = level.pickups->GetNextActivePickup(p);
      auto* panel = p->IsPanel() ? static_cast<gmPickupPanel*>(p) : nullptr;
      if (panel != nullptr && !panel->IsActivated() && panel->Test(creature->GetPosition())) {
        panel->ActivateCallback(creature);
        ++g_panelsActivated;
      }
      p = next;
    }
  }
}

void ReadConfig() {
  const gmPickupManagerConfigData config;
  ++g_configs;
  if (config.Verify().empty()) ++g_configsVerified;
}

// The points of `points` a volume of the database contains, each asked with the last volume found and without
// it (the two must agree).
int PointsInside(const gmTriggerObjectDatabase& database, const std::vector<mlVector3D>& points) {
  int inside = 0;
  const gmTriggerObject* last = nullptr;
  for (const mlVector3D& p : points) {
    const bool hinted = database.Contains(p, &last);
    if (database.Contains(p, nullptr) != hinted) __builtin_trap();
    inside += hinted ? 1 : 0;
  }
  return inside;
}

void LoadTriggers() {
  // Over the village, from the arrival to past the bridge, and up through the bridge's deck.
  static const std::vector<mlVector3D> points = [] {
    std::vector<mlVector3D> grid;
    for (float x = -120.0f; x <= 200.0f; x += 8.0f)
      for (float y = -40.0f; y <= 40.0f; y += 8.0f)
        for (float z = 0.0f; z <= 10.0f; z += 2.5f) grid.emplace_back(x, y, z);
    return grid;
  }();
  gmTriggerObjectDatabase database;
  if (database.Load(kZones, kLevel)) ++g_triggerLoads;
  g_pointsInside += PointsInside(database, points);
  // A second load replaces what the first held.
  if (database.Load(kZones, kLevel)) ++g_triggerLoads;
  PointsInside(database, points);
}

// The input's parts, split at each line "~~~~".
std::vector<std::string> Parts(const std::uint8_t* data, std::size_t size) {
  const std::string input = fz::Input(data, size);
  const std::string separator = "\n~~~~\n";
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = input.find(separator); at != std::string::npos && parts.size() < 2;
       at = input.find(separator, start)) {
    parts.push_back(input.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(input.substr(start));
  parts.resize(3);
  return parts;
}

bool IsText(const std::string& part) {
  return !part.empty() && part[0] >= '0' && part[0] <= '9';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool fixed = [] {
    // The village's soldiers make their stands on its navigation map, built from data/ as the disc tool builds it.
    gmEventSystem::Startup();
    std::string mapBytes;
    std::string error;
    std::unique_ptr<gmPathfinderMap> map = tl::BuildLevelPathfinderMap(ROBOTS_SAMPLE_DATA, "Village", error);
    if (map != nullptr)
      mapBytes = tl::WritePathfinderMap(*map, true);
    else
      std::fprintf(stderr, "FZ_WorldCreatures: the village's map: %s\n", error.c_str());
    gmEventSystem::Shutdown();
    std::string config = DataFile(c_config);
    const std::string folder = "\"levelDirectory\" \"\" \"\"";
    const std::string::size_type at = config.find(folder);
    if (at != std::string::npos) config.replace(at, folder.size(), std::string("\"levelDirectory\" \"") + kLevel + "\" \"\"");
    fz::ServeFixedFiles({{"creature.tmd", DataFile("creature.tmd")},
                         {"MetaGame.tmd", DataFile("MetaGame.tmd")},
                         {"MetaGame.tdb", DataFile("MetaGame.tdb")},
                         {std::string(kLevel) + "pathfinder.gbin", mapBytes},
                         {c_config, config}});
    fz::KeepDictionariesLoaded({"creature.tmd", "MetaGame.tmd"});
    return true;
  }();
  (void)fixed;
  const std::vector<std::string> parts = Parts(data, size);
  const std::string creatures = std::string(kLevel) + (IsText(parts[0]) ? "creature.tdb" : "creature.bdb");
  const std::string zones = std::string(kLevel) + kZones + (IsText(parts[2]) ? ".tdb" : ".bdb");
  fz::Files files = {{creatures, parts[0]}, {zones, parts[2]}};
  if (!parts[1].empty()) files.push_back({gmPickupManagerConfigData::c_fileName, parts[1]});
  fz::RunWithFiles(files, [] { ReadConfig(); });
  fz::RunWithFiles(files, [] { RunLevel(); });
  fz::RunWithFiles(files, [] { LoadTriggers(); });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("configurations read: %d, %d complete; levels started: %d, world creatures: %d, pickups spawned: %d, "
              "panels opened: %d; trigger databases loaded: %d, points inside: %d\n",
              g_configs, g_configsVerified, g_levels, g_worldCreatures, g_pickupsSpawned, g_panelsActivated,
              g_triggerLoads, g_pointsInside);
}
