// The progress a new game starts from: the sample disc's opens episodes 0, 2 and 7 on the level ring, with two
// companion robots found that the loadout can fit and one fewer than episode 7 asks; bad entries are skipped one
// by one; a disc without it starts from the cleared progress.
#include "game/ui/GM_MetaGameStartingProgress.h"

#include "files/data/DB_DictionaryManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class StartingProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(root);
    gmMetaGame::Startup();
  }
  void TearDown() override {
    gmMetaGame::Shutdown();
    dbDictionaryManager::Shutdown();
  }
  static std::vector<int> Available(const gmMetaGameProgressData& progress) {
    std::vector<int> episodes;
    for (int episode = 0; episode < gmMetaGameProgressData::c_episodeCount; ++episode) {
      if (progress.IsEpisodeAvailable(episode)) episodes.push_back(episode);
    }
    return episodes;
  }
  tsTempDataRoot root;
};

TEST_F(StartingProgress, TheSampleGameOpensThreeEpisodesAndTwoRobotsTheLoadoutCanFitOneShortOfTheHomeWorld) {
  gmMetaGameProgressData& progress = *gmMetaGame::GetProgressData();
  progress.ClearDataExceptExtras();
  ASSERT_EQ(Available(progress), std::vector<int>{0}) << "a cleared game";
  gmMetaGameStartingProgress::ApplyFromDisc(progress);

  EXPECT_EQ(Available(progress), (std::vector<int>{0, 2, 7}));
  const gmMetaGameStaticData& statics = *gmMetaGame::GetStaticData();
  // Each robot found is one the headquarters can fit, and they suit two different slots.
  int robots = 0;
  std::vector<int> slots;
  for (int bit = 0; bit < gmMetaGameStaticData::c_gizmiteCount; ++bit) {
    const std::uint64_t id = std::uint64_t{1} << bit;
    if ((progress.GetUnlockedGizmites() & id) == 0) continue;
    ++robots;
    const gmMetaGameGizmiteStaticData* record = statics.GetGizmiteStaticData(id);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->m_equipInHQ) << record->GetNameKey().c_str();
    slots.push_back(record->m_slot);
  }
  EXPECT_EQ(robots, 2);
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_NE(slots[0], slots[1]);
  EXPECT_EQ(progress.GetNewlyUnlockedGizmites(), 0u) << "robots of the start are no news";
  // Found where they were placed, and one short of the home world's count, so that it is refused.
  EXPECT_EQ(progress.GetNumberOfGizmitesFound(0), 2);
  EXPECT_LE(progress.GetNumberOfGizmitesFound(0), statics.GetEpisodeStaticData(0)->m_gizmiteCount);
  EXPECT_EQ(progress.GetTotalNumberOfGizmitesFound() + 1, statics.GetEpisodeStaticData(7)->m_gizmiteUnlockCount);
}

TEST_F(StartingProgress, EntriesOutsideTheirTablesAreSkippedAndTheRestApplied) {
  gmMetaGameProgressData& progress = *gmMetaGame::GetProgressData();
  progress.ClearData();
  gmMetaGameStartingProgress starting;
  starting.m_availableEpisodes = {-1, 3, 9, 8};
  starting.m_foundGizmites = {0, 2, 49, 5, 48, 7};
  starting.m_foundInEpisode = {0, 1, 1, 12, 8};  // one entry short: the last robot is found nowhere
  ::testing::internal::CaptureStderr();
  starting.ApplyTo(progress);
  const std::string debug = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Available(progress), (std::vector<int>{0, 3, 8}));
  EXPECT_EQ(progress.GetUnlockedGizmites(), (1ull << 1) | (1ull << 4) | (1ull << 47) | (1ull << 6));
  EXPECT_EQ(progress.GetNumberOfGizmitesFound(1), 1) << "robot 2";
  EXPECT_EQ(progress.GetNumberOfGizmitesFound(8), 1) << "robot 48";
  EXPECT_EQ(progress.GetTotalNumberOfGizmitesFound(), 2) << "robot 5's episode 12 and robot 7's none count nowhere";
  for (const char* line : {"episode -1 is outside", "episode 9 is outside", "Gizmite 0 is outside",
                           "Gizmite 49 is outside", "episode 12 is outside"}) {
    EXPECT_NE(debug.find(line), std::string::npos) << line;
  }
}

TEST_F(StartingProgress, ADiscWithoutItStartsFromTheClearedProgress) {
  root.Write("MetaGame.tdb", ts::MetaGameDatabase({{"Episode", 30, {{"Episode", "0"}, {"Name", "\"SAMPLE\""}}}}));
  gmMetaGameProgressData& progress = *gmMetaGame::GetProgressData();
  progress.ClearData();
  ::testing::internal::CaptureStderr();
  gmMetaGameStartingProgress::ApplyFromDisc(progress);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("holds no starting progress"), std::string::npos);
  EXPECT_EQ(Available(progress), std::vector<int>{0});
  EXPECT_EQ(progress.GetUnlockedGizmites(), 0u);
}

}  // namespace
