// The creature update of the yard with the wall pen's enemy types three times each: three guerrillas, three jet
// bikes each with a medium soldier as its driver, three manned turrets each with its medium gunner seated, three
// artillery soldiers and three sentry drones, on the yard's navigation map made with the disc's pathfinder tool,
// round the robot at the yard's centre, so that they wake, sense it and fight. Every frame is the creature system's whole
// update (knowledge, decisions, goals, plans, commands and bodies). Host milliseconds a frame, median and worst over
// the timed frames, beside the console's 33.4 ms frame as ratios. The level has no models: the bodies are bare
// nodes, so the figure is the creatures' own work, not their clips' sampling nor their weapons' shots.
#include "files/PK_Directory.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "platform/host/HOST_Options.h"
#include "sound/game/GM_EventSystem.h"
#include "tools/pathfinder/TL_PathfinderMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kEach = 3;
constexpr int kSettleFrames = 60;
constexpr int kFrames = 900;
constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr double kConsoleFrameMilliseconds = 33.4;
// The robot stands at the yard's centre, where it arrives, the pen's creatures round it (the creature system wakes
// and suspends them by their distance from the player's place there).
constexpr float kRobotX = 0.0f, kRobotY = 0.0f;

std::string DataFile(const std::string& name) {
  std::ifstream in(std::string(ROBOTS_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string At(float x, float y) { return std::to_string(x) + " " + std::to_string(y) + " 0"; }

// The pen's creatures: per type a column of three 8 apart, the columns spread across the yard's open centre.
std::string PenDatabase() {
  std::string records;
  const auto record = [&records](const char* type, int id, const std::vector<std::string>& values) {
    records += std::string("\t~") + type + "\n\t{\n\t\tObjectId: " + std::to_string(id) + "\n";
    for (const std::string& v : values) records += v.empty() ? "\t\tDefault\n" : "\t\tNotDefault " + v + "\n";
    records += "\t}\n";
  };
  const std::string facingNorth = "0.7071068 0 0 0.7071068";
  for (int i = 0; i < kEach; ++i) {
    const float y = 8.0f - 8.0f * static_cast<float>(i);
    record("CreatureGuerrilla", 100 + i, {At(-24.0f, y), facingNorth, "true"});
    record("CreatureJetBike", 200 + 2 * i, {At(-12.0f, y), facingNorth, "true", std::to_string(201 + 2 * i)});
    record("CreatureMediumGrunt", 201 + 2 * i, {At(-15.0f, y), facingNorth, "true", "false"});
    record("CreatureTurret", 300 + 2 * i, {At(12.0f, y), facingNorth, "true", std::to_string(301 + 2 * i), "0"});
    record("CreatureMediumGrunt", 301 + 2 * i, {At(9.0f, y), facingNorth, "true", "false"});
    record("CreatureArtilleryGuy", 400 + i, {At(30.0f, y), facingNorth, "true"});
    record("CreatureSentryDrone", 500 + i, {At(-4.0f + 4.0f * static_cast<float>(i), y - 16.0f), facingNorth, "true", "1", "3"});
  }
  return "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n"
         "\t~CreatureGuerrilla\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n\t}\n"
         "\t~CreatureJetBike\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n\t\t\"Driver\"\n\t}\n"
         "\t~CreatureMediumGrunt\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n\t\t\"HasShield\"\n\t}\n"
         "\t~CreatureTurret\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n\t\t\"Driver\"\n"
         "\t\t\"Driver_InitialState\"\n\t}\n"
         "\t~CreatureArtilleryGuy\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n\t}\n"
         "\t~CreatureSentryDrone\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n"
         "\t\t\"CallForHelpFrequency\"\n\t\t\"EMPStunTime\"\n\t}\n"
         "}\n~Instances\n{\n" +
         records + "}\n";
}

void Write(const std::string& folder, const std::string& name, const std::string& content) {
  const std::filesystem::path path = std::filesystem::path(folder) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

void BM_YardEnemiesFrame(benchmark::State& state) {
  std::string error;
  auto map = tl::BuildLevelPathfinderMap(ROBOTS_DATA_DIR, "Yard", error);
  if (map == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  char pattern[] = "/tmp/robots-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  // The sample meta game's episode reads its level from "Levels/Sample/": the yard's map and the pen go there.
  Write(folder, "MetaGame.tmd", DataFile("MetaGame.tmd"));
  Write(folder, "MetaGame.tdb", DataFile("MetaGame.tdb"));
  Write(folder, "creature.tmd", DataFile("creature.tmd"));
  Write(folder, "Levels/Sample/creature.tdb", PenDatabase());
  Write(folder, "Levels/Sample/pathfinder.gbin", tl::WritePathfinderMap(*map, true));
  platform::host::SetDataRoot(folder.c_str());
  pkDirectory::Instance().Reset();
  dbDictionaryManager::Startup(true);
  if (dbDictionaryManager::LoadDictionary("creature.tmd") == nullptr) {
    state.SkipWithError("creature.tmd did not load");
    return;
  }
  gmEventSystem::Startup();
  gmActorPoolManager::Startup();
  for (const char* pool : {"gmActorGuerrilla", "gmActorJetBike", "gmActorTurretManned", "gmActorArtilleryGuy",
                           "gmActorSentryDrone"})
    gmActorPoolManager::SetPoolCapacity(pool, kEach);
  gmActorPoolManager::SetPoolCapacity("gmActorMediumGrunt", 2 * kEach);
  gmActorPoolManager::SetPoolCapacity("gmActorLightGrunt", 4);
  gmMetaGame::Startup();
  gmCreatureSystem::Startup();
  gmCreatureSystem::Teleport();
  if (gmMorphonCreature* robot = gmPlayerManager::GetPlayerCreature(0)) robot->Teleport(mlVector3D(kRobotX, kRobotY, 0.0f));
  // The pen wakes and takes up its fight before the timing.
  for (int frame = 0; frame < kSettleFrames; ++frame) gmCreatureSystem::Update(kFrameSeconds);
  std::vector<double> frames;
  for (auto _ : state) {
    frames.clear();
    for (int frame = 0; frame < kFrames; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      gmCreatureSystem::Update(kFrameSeconds);
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const double worst = sorted.back();
  std::printf("the yard's creature update, each of the wall pen's 5 types %d times (%d active AI creatures, drivers "
              "and gunners with them): %.3f ms a frame (median), %.3f ms (worst); %.5f and %.5f of the console's "
              "33.4 ms frame\n",
              kEach, gmCreatureSystem::GetNumberOfActiveAICreatures(), median, worst,
              median / kConsoleFrameMilliseconds, worst / kConsoleFrameMilliseconds);
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = worst;
  gmCreatureSystem::Shutdown();
  gmPlayerManager::Clear();
  gmMetaGame::Shutdown();
  gmActorPoolManager::Shutdown();
  gmEventSystem::Shutdown();
  dbDictionaryManager::Shutdown();
  pkDirectory::Instance().Reset();
  platform::host::SetDataRoot(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_YardEnemiesFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
