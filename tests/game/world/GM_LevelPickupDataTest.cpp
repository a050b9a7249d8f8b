// The companion pickups the disc's levels place, read from each level's creature data as the level reads it:
// every companion a pickup gives has its record in the meta game's data, for the slot the pickup puts it in,
// and its name in every language's string table; the yard holds its row of six along y = 5.
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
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
    gmPickupManager::Startup();
    gmPickupManager::AddGizmitePickups(database);
    pickups = gmPickupManager::GetGizmitePickups();
    gmPickupManager::Shutdown();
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

TEST(LevelPickupData, TheYardsCompanionsLieInThreeRowsWestOfTheCentreTwoAndAHalfApart) {
  const std::vector<gmPickupManager::GizmitePickup> pickups = LevelPickups("Levels/Yard/");
  // Along y = 5: the heavy, super heavy and ultimate blasters, the cluster and heavy cluster rockets, the EMP
  // blast; along y = -5: the grenade launcher, the homing and heavy homing missiles; along y = -10: the cannon,
  // the impact gun, the dark vitrion, the scrambler, the vortex cannon and the ultimate cannon.
  const std::uint64_t kOrder[] = {0x2,     0x4,     0x200,  0x400,     0x800,    0x4000,   0x10000, 0x20000,
                                  0x800000000000ull, 0x8, 0x40, 0x1000, 0x4000000, 0x200000, 0x400000};
  ASSERT_EQ(pickups.size(), std::size(kOrder));
  for (std::size_t i = 0; i < pickups.size(); ++i) {
    const std::size_t place = i < 6 ? i : i < 9 ? i - 6 : i - 9;
    EXPECT_EQ(pickups[i].gizmite, kOrder[i]) << i;
    EXPECT_EQ(pickups[i].slot, 0) << i;
    EXPECT_FLOAT_EQ(pickups[i].position.x, -2.5f * static_cast<float>(place + 1)) << i;
    EXPECT_FLOAT_EQ(pickups[i].position.y, i < 6 ? 5.0f : i < 9 ? -5.0f : -10.0f) << i;
    EXPECT_FLOAT_EQ(pickups[i].position.z, 0.0f) << i;
    EXPECT_FALSE(pickups[i].taken) << i;
  }
}

}  // namespace gmLevelPickupDataTest
