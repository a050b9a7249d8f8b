// The creature-life tests' fixture: a temporary data root holding a creature dictionary and the level's
// creature database ("Levels/Sample/creature"), the event store, the actor pools and, when asked, the game
// configuration; it starts the creature system over them and shuts everything down after.
#pragma once
#include "files/data/DB_DictionaryManager.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/ai/creature/GM_CreatureListUtil.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/player/GM_PlayerManager.h"
#include "game/world/GM_PickupManager.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/actors/TS_ActorsData.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsCreatureLife {

// The dictionary of the tests: the light grunt (2 small and 3 large pickups), a boss with pickups, the
// generators with every field they read, and the global data.
inline std::string TestDictionary(const std::string& gruntRange = "30") {
  return tsActors::Dictionary(
      tsActors::Type("CreatureLightGrunt",
                     "\t\tInteger \"False\" \"Health\" 60 \"\"\n"
                     "\t\tFloat \"False\" \"SuspensionRange\" " +
                         gruntRange +
                         " \"\"\n"
                         "\t\tInteger \"False\" \"HealthPickupCount_Small\" 2 \"\"\n"
                         "\t\tInteger \"False\" \"HealthPickupCount_Large\" 3 \"\"\n"
                         "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                         "\t\tBool \"False\" \"Generate\" true \"\"\n"
                         "\t\tEnum \"False\" \"GenerationSpawnType\" \"Ambient\" \"[Narrative,Ambient,Completed]\"\n"
                         "\t\tInteger \"False\" \"GenerationDifficulty\" 0 \"\"\n") +
      tsActors::Type("CreatureBossGaleth",
                     "\t\tInteger \"False\" \"HealthPickupCount_Small\" 2 \"\"\n"
                     "\t\tInteger \"False\" \"HealthPickupCount_Large\" 3 \"\"\n"
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tBool \"False\" \"Generate\" true \"\"\n") +
      tsActors::Type("CreatureWarpGate",
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n\t\tBool \"False\" \"Generate\" true \"\"\n") +
      tsActors::Type("CreatureGenerator",
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tString \"False\" \"ActivationEvent\" \"\" \"\"\n"
                     "\t\tFloat \"False\" \"ActivationProximity\" 0 \"\"\n"
                     "\t\tEnum \"False\" \"ProximityType\" \"Oriented\" \"[Sphere,Cylinder,Oriented]\"\n"
                     "\t\tFloat \"False\" \"ActivationZ\" 0 \"\"\n"
                     "\t\tString \"False\" \"SuicideEvent\" \"\" \"\"\n"
                     "\t\tString \"False\" \"EventWhenAllDead\" \"\" \"\"\n"
                     "\t\tString \"False\" \"EventWhenAllDying\" \"\" \"\"\n"
                     "\t\tInteger \"False\" \"Type\" 0 \"\"\n"
                     "\t\tFloat \"False\" \"DeathDelay\" 0 \"\"\n"
                     "\t\tInteger \"False\" \"ManageChildMode\" 0 \"\"\n"
                     "\t\tLinkArray \"False\" \"Links\" 0 \"\"\n"
                     "\t\tBool \"False\" \"Generate\" true \"\"\n") +
      tsActors::Type("CreatureSectorGenerator", "\t\t:CreatureGenerator\n\t\tLink \"False\" \"NextSector\" \"\"\n") +
      tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n"));
}

// Counts the triggers of a named event.
struct EventHits {
  explicit EventHits(const char* name) {
    callback.Initialise(name, this, &EventHits::Hit);
    callback.Wait(true);
  }
  void Hit(gmEvent*) { ++hits; }
  int hits = 0;
  gmEventCallback<EventHits> callback;
};

// One object of the level database: its type, id and "label value" lines (values in the text form).
struct Object {
  std::string type;
  int id;
  std::vector<std::pair<std::string, std::string>> fields;
};

// The database text: each type's labels are those its objects use, in first-use order.
inline std::string LevelDatabase(const std::vector<Object>& objects) {
  std::vector<std::string> types;
  std::vector<std::vector<std::string>> labels;
  for (const Object& o : objects) {
    std::size_t t = 0;
    while (t < types.size() && types[t] != o.type) ++t;
    if (t == types.size()) {
      types.push_back(o.type);
      labels.emplace_back();
    }
    for (const auto& f : o.fields) {
      bool known = false;
      for (const std::string& l : labels[t]) known = known || l == f.first;
      if (!known) labels[t].push_back(f.first);
    }
  }
  std::string dictionary;
  for (std::size_t t = 0; t < types.size(); ++t) {
    dictionary += "\t~" + types[t] + "\n\t{\n";
    for (const std::string& l : labels[t]) dictionary += "\t\t\"" + l + "\"\n";
    dictionary += "\t}\n";
  }
  std::string instances;
  for (const Object& o : objects) {
    std::size_t t = 0;
    while (types[t] != o.type) ++t;
    instances += "\t~" + o.type + "\n\t{\n\t\tObjectId: " + std::to_string(o.id) + "\n";
    for (const std::string& l : labels[t]) {
      std::string value;
      for (const auto& f : o.fields)
        if (f.first == l) value = f.second;
      instances += value.empty() ? "\t\tDefault\n" : "\t\tNotDefault " + value + "\n";
    }
    instances += "\t}\n";
  }
  return tsActors::Database(dictionary, instances);
}

class CreatureLife : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    gmEventSystem::Startup();
    gmActorPoolManager::Startup();
    // The tests' levels list no actor classes: the light grunts get a pool of their own.
    gmActorPoolManager::SetPoolCapacity("gmActorLightGrunt", 12);
    // The sample meta game: episode 0, whose level lies in "Levels/Sample/".
    ts::WriteSampleMetaGame(m_root);
    gmMetaGame::Startup();
  }
  void TearDown() override {
    gmCallRecord::SetRecord(nullptr);
    gmCreatureSystemTesting::SetUpdateObserver(nullptr);
    if (gmCreatureSystem::IsStarted()) gmCreatureSystem::Shutdown();
    gmPlayerManager::Clear();
    gmMetaGame::Shutdown();
    gmCreatureSystemTesting::SetCreatureGameTime(0.0f);
    gmActorPoolManager::Shutdown();
    gmEventSystem::Shutdown();
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    gmCallRecord::SetRecord(nullptr);
    dbDictionaryManager::Shutdown();
  }
  void Config(const ts::GameConfigChanges& changes) {
    m_root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
  }
  void Dictionary(const std::string& text = TestDictionary()) {
    m_root.Write("creature.tmd", text);
    ASSERT_NE(dbDictionaryManager::LoadDictionary("creature.tmd"), nullptr);
  }
  // Writes the level's database and starts the creature system over it.
  void Start(const std::vector<Object>& objects) {
    m_root.Write("Levels/Sample/creature.tdb", LevelDatabase(objects));
    gmCreatureSystem::Startup();
  }

  tsTempDataRoot m_root;
  std::vector<std::string> m_record;
};

// The same, with the generators left as they were found (other tests' draws depend on them): while a test of
// `Fixture` runs, the game's shared word is one of that fixture's own, kept from test to test.
template <class Fixture>
class CreatureLifeWithOwnRandom : public CreatureLife {
 protected:
  void SetUp() override {
    m_seed = gmSoundRandom::OwnSeed();
    SetRandomSeedWord([]() -> std::uint32_t* {
      static std::uint32_t word = 1234;
      return &word;
    });
    CreatureLife::SetUp();
  }
  void TearDown() override {
    CreatureLife::TearDown();
    gmSoundRandom::OwnSeed() = m_seed;
    SetRandomSeedWord(nullptr);
  }

 private:
  std::uint32_t m_seed = 0;
};

}  // namespace tsCreatureLife
