// The level's creature database ("Levels/Sample/creature", the text form or, when the input does not start
// like one, the binary form) over the sample disc's creature dictionary, meta game and navigation map: the creature system
// makes its creatures through the factory (triggers, spawners and the rest) and starts them up, then 100
// frames run while player 0 walks onto the sample ramp and round it, so that triggers fire and spawners spawn.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/spawning/GM_CreatureSpawner.h"
#include "game/actors/spawning/GM_CreatureSpawnerBalanced.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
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

constexpr int kFrames = 100;
constexpr float kStep = 1.0f / 30.0f;

int g_started = 0;
int g_spawned = 0;

// What a run starts goes again, also when a fatal error unwinds it.
struct Level {
  Level() {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool fixed = [] {
    // The level's combat zones need its navigation map, built from data/ as the disc tool builds it.
    gmEventSystem::Startup();
    std::string error;
    std::unique_ptr<gmPathfinderMap> map = tl::BuildSamplePathfinderMap(ROBOTS_SAMPLE_DATA, error);
    const std::string mapBytes = map != nullptr ? tl::WritePathfinderMap(*map, true) : std::string();
    map.reset();
    gmEventSystem::Shutdown();
    fz::ServeFixedFiles({{"creature.tmd", ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, "creature.tmd")},
                         {"MetaGame.tmd", ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, "MetaGame.tmd")},
                         {"MetaGame.tdb", ts::SampleDataFileAt(ROBOTS_SAMPLE_DATA, "MetaGame.tdb")},
                         {"Levels/Sample/pathfinder.gbin", mapBytes}});
    fz::KeepDictionariesLoaded({"creature.tmd", "MetaGame.tmd"});
    return true;
  }();
  (void)fixed;
  // The text form begins with its version number.
  static const std::vector<std::string> text = {"Levels/Sample/creature.tdb"};
  static const std::vector<std::string> binary = {"Levels/Sample/creature.bdb"};
  const bool isText = size > 0 && data[0] >= '0' && data[0] <= '9';
  fz::RunWithInput(isText ? text : binary, data, size, [] {
    Level level;
    gmCreatureSystem::Startup();
    ++g_started;
    gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
    for (int frame = 0; frame < kFrames; ++frame) {
      if (player != nullptr) player->Teleport(PlayerAt(frame));
      gmCreatureSystem::Update(kStep);
    }
    g_spawned += SpawnedBySpawners();
  });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("creature systems started: %d, spawned by spawners: %d\n", g_started, g_spawned);
}
