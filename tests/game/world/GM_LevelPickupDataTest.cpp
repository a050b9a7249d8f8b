// The companion pickups the disc's levels place, read from each level's creature data as the level reads it:
// every companion a pickup gives has its record in the meta game's data, for the slot the pickup puts it in,
// and its name in every language's string table; the yard holds its row of six along y = 5.
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/UT_Gather.h"
#include "game/world/GM_PickupManager.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace gmLevelPickupDataTest {

// The pickups of the level `level` ("Levels/NAME/"), as the creature system hands its database to the
// pickup manager.
std::vector<gmPickupManager::GizmitePickup> LevelPickups(const std::string& level) {
  tsTempDataRoot root;
  root.Write("creature.tmd", ts::SampleDataFile("creature.tmd"));
  root.Write(level + "creature.tdb", ts::SampleDataFile(level + "creature.tdb"));
  dbDictionaryManager::Startup(true);
  std::vector<gmPickupManager::GizmitePickup> pickups;
  // The level loads the creature dictionary before its creatures.
  EXPECT_NE(dbDictionaryManager::LoadDictionary("creature.tmd"), nullptr);
  {
    dbDatabase database;
    EXPECT_TRUE(database.Open((level + "creature.tdb").c_str(), false)) << level;
    gmPickupManager manager;
    manager.AddGizmitePickups(database);
    pickups = manager.GetGizmitePickups();
  }
  dbDictionaryManager::Shutdown();
  return pickups;
}

TEST(LevelPickupData, EveryCompanionALevelGivesHasItsRecordForThatSlotAndItsNameInEachLanguage) {
  gmMetaGameStaticData data;
  {
    tsTempDataRoot root;
    ts::WriteSampleMetaGame(root);
    dbDictionaryManager::Startup(true);
    data.BuildData();
    dbDictionaryManager::Shutdown();
  }
  const char* const kLanguages[] = {"English", "French", "German", "Italian", "Spanish"};
  for (const std::string level : {"Levels/Sample/", "Levels/Yard/"}) {
    const std::vector<gmPickupManager::GizmitePickup> pickups = LevelPickups(level);
    EXPECT_FALSE(pickups.empty()) << level;
    for (const gmPickupManager::GizmitePickup& pickup : pickups) {
      SCOPED_TRACE(level + " companion " + std::to_string(pickup.gizmite));
      const gmMetaGameGizmiteStaticData* record = data.GetGizmiteStaticData(pickup.gizmite);
      ASSERT_NE(record, nullptr);
      ASSERT_FALSE(record->GetNameKey().empty()) << "no record for it";
      EXPECT_EQ(record->m_slot, pickup.slot);
      const std::string key = "\"KEY_GIZMITE_NAME_" + std::string(record->GetNameKey().c_str()) + "\"";
      for (const char* language : kLanguages) {
        EXPECT_NE(ts::SampleDataFile(std::string("Strings/") + language + ".txt").find(key), std::string::npos)
            << language << " has no " << key;
      }
    }
  }
}

TEST(LevelPickupData, TheYardsCompanionsLieInThreeRowsWestOfTheCentreEachInAPlaceOfItsOwn) {
  const std::vector<gmPickupManager::GizmitePickup> pickups = LevelPickups("Levels/Yard/");
  // In the order of their object ids. Along y = 5: the heavy, super heavy and ultimate blasters, the cluster and
  // heavy cluster rockets, the EMP blast, the ribbon beams; along y = -5: the grenade launcher, the homing and heavy
  // homing missiles, the sniper rifle, the tractor beam, the electric arc and heavy electric arc guns, the flak cannon;
  // along y = -10: the cannon, the impact gun, the dark vitrion, the scrambler, the vortex cannon, the ultimate
  // cannon, and the limpet and drop mines.
  struct Pickup {
    std::uint64_t gizmite;
    float x, y;
  };
  const Pickup kOrder[] = {
      {0x2, -2.5f, 5.0f},         {0x4, -5.0f, 5.0f},        {0x200, -7.5f, 5.0f},
      {0x400, -10.0f, 5.0f},      {0x800, -12.5f, 5.0f},     {0x4000, -15.0f, 5.0f},
      {0x10000, -2.5f, -5.0f},    {0x20000, -5.0f, -5.0f},   {0x800000000000ull, -7.5f, -5.0f},
      {0x100000, -10.0f, -5.0f},  {0x40000000000ull, -12.5f, -5.0f}, {0x10, -15.0f, -5.0f},
      {0x20, -17.5f, -5.0f},      {0x80, -17.5f, 5.0f},      {0x100, -20.0f, 5.0f},
      {0x8000, -20.0f, -5.0f},    {0x8, -2.5f, -10.0f},      {0x40, -5.0f, -10.0f},
      {0x1000, -7.5f, -10.0f},    {0x4000000, -10.0f, -10.0f}, {0x200000, -12.5f, -10.0f},
      {0x400000, -15.0f, -10.0f}, {0x40000, -17.5f, -10.0f}, {0x80000, -20.0f, -10.0f}};
  ASSERT_EQ(pickups.size(), std::size(kOrder));
  for (std::size_t i = 0; i < pickups.size(); ++i) {
    EXPECT_EQ(pickups[i].gizmite, kOrder[i].gizmite) << i;
    EXPECT_EQ(pickups[i].slot, 0) << i;
    EXPECT_FLOAT_EQ(pickups[i].position.x, kOrder[i].x) << i;
    EXPECT_FLOAT_EQ(pickups[i].position.y, kOrder[i].y) << i;
    EXPECT_FLOAT_EQ(pickups[i].position.z, 0.0f) << i;
    EXPECT_FALSE(pickups[i].taken) << i;
    // Two pickups on one spot would give both companions at one touch.
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(pickups[j].position.x == pickups[i].position.x && pickups[j].position.y == pickups[i].position.y)
          << j << " and " << i << " lie on one spot";
  }
}

}  // namespace gmLevelPickupDataTest

namespace gmLevelPickupDataTest {

// The village's placed pickups as the creature system reads them: each a creature to make ("Generate" true),
// its pickup type and, for the disk past the east gate, the event that shows it.
TEST(LevelPickupData, TheVillagePlacesFourOrbsThreePanelsALorechipAndADiskShownByTheLever) {
  tsTempDataRoot root;
  root.Write("creature.tmd", ts::SampleDataFile("creature.tmd"));
  root.Write("Levels/Village/creature.tdb", ts::SampleDataFile("Levels/Village/creature.tdb"));
  dbDictionaryManager::Startup(true);
  ASSERT_NE(dbDictionaryManager::LoadDictionary("creature.tmd"), nullptr);
  {
    dbDatabase database;
    ASSERT_TRUE(database.Open("Levels/Village/creature.tdb", false));
    std::vector<int> types;
    std::vector<std::string> events;
    for (const dbObject* object = database.GetFirstObjectNI(); object != nullptr;
         object = database.GetNextObjectNI(object)) {
      if (object->GetTypeName() != "PickupPlaced") continue;
      SCOPED_TRACE(object->GetId());
      EXPECT_GE(object->GetId(), 3000u);
      EXPECT_LE(object->GetId(), 3099u);
      EXPECT_TRUE(utGather(*object, "Generate", false));
      types.push_back(utGather(*object, "PickupToSpawn", 52));
      events.push_back(utGather(*object, "SpawnEvent", qorString()).c_str());
    }
    EXPECT_EQ(types, (std::vector<int>{0, 0, 1, 1, 28, 2, 3, 5}));
    EXPECT_EQ(events, (std::vector<std::string>{"", "", "", "", "", "", "", "EastGateOpen"}));
  }
  dbDictionaryManager::Shutdown();
}

}  // namespace gmLevelPickupDataTest
