/*
 * Loads the sound databases of several levels from the test disc and checks what the level info
 * holds after each load and once it is stopped. A load replaces the objects of the level before,
 * while the dictionary is held across loads. The fatal cases run in child processes, because they
 * end the program.
 */
#include "sound/game/GM_SoundLevelInfo.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "sound/game/GM_SoundSystem3.h"
#include "tests/sound/TS_SoundLevel.h"

#include <gtest/gtest.h>

namespace {

tsSoundPlaceData Point(const std::string& sound) {
  tsSoundPlaceData place;
  place.sound = sound;
  return place;
}

class SoundLevelInfo : public ::testing::Test {
 protected:
  void SetUp() override { level.Start(tsSoundListFile({{"Lava", 4.0f, 0.8f, 1.0f, 1.0f, 10, {"Bubble"}}})); }
  // Fetches the database afresh at each use, so no test keeps a reference across a load. The level
  // info must be running.
  dbDatabase& Database() const { return *gmSoundLevelInfo::Instance()->GetSoundLevelDB(); }

  tsSoundLevel level;
};

TEST_F(SoundLevelInfo, ReadsTheLevelsDatabaseInEitherFormAndLetsTheLastLevelGo) {
  // One default zone and two points make the three objects expected below.
  level.game.sound.disc.Write("A/soundinf.tdb", tsSoundLevelDatabase({{}}, {Point("Lava"), Point("Lava")}, false));
  level.game.sound.disc.Write("B/soundinf.bdb", tsSoundLevelDatabase({}, {Point("Lava")}, true));
  gmSoundLevelInfo* info = gmSoundLevelInfo::Instance();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Database().GetNumObjects(), 0) << "empty until a level loads";
  info->LoadSoundLevelInfo("A/");
  EXPECT_EQ(Database().GetNumObjects(), 3);
  EXPECT_EQ(Database().GetObject(1)->GetTypeName(), "SoundZone");
  info->LoadSoundLevelInfo("B/");
  EXPECT_EQ(Database().GetNumObjects(), 1) << "the first level's objects are gone";
  info->LoadSoundLevelInfo("C/");
  EXPECT_EQ(Database().GetNumObjects(), 0) << "a level without \"soundinf\" has an empty database";
  dbDictionary* dictionary = dbDictionaryManager::GetDictionary("sound.tmd");
  ASSERT_NE(dictionary, nullptr);
  gmSoundSystem3::BeginFrame();
  // Stopping the level info gives up its hold on the dictionary. Had each load taken a hold of its
  // own, the flush below would not remove it.
  gmSoundSystem3::DeactivateSubSystems(gmSoundSubSystem_LevelInfo);
  gmSoundSystem3::EndFrame();
  EXPECT_EQ(gmSoundLevelInfo::Instance(), nullptr);
  dbDictionaryManager::FlushUnusedDictionaries(true);
  EXPECT_EQ(dbDictionaryManager::GetDictionary("sound.tmd"), nullptr) << "three loads held the dictionary once";
}

TEST_F(SoundLevelInfo, TheBinaryDictionaryServesAlone) {
  level.game.sound.disc.Write("sound.bmd", tsSoundDictionary(true));
  // Blanks the text dictionary, so a successful load must have used the binary one, which the
  // level's database also names.
  level.game.sound.disc.Write("sound.tmd", "");
  level.game.sound.disc.Write("A/soundinf.tdb", tsSoundLevelDatabase({}, {Point("Lava")}, false, "sound.bmd"));
  gmSoundLevelInfo::Instance()->LoadSoundLevelInfo("A/");
  EXPECT_NE(dbDictionaryManager::GetDictionary("sound.bmd"), nullptr);
  EXPECT_EQ(Database().GetNumObjects(), 1);
}

TEST(SoundLevelInfoDeath, ALevelWithoutTheSoundDictionaryStopsTheProgram) {
  // The level is built inside the statement, so it exists in the child process alone.
  EXPECT_EXIT(
      {
        tsSoundLevel level;
        level.Start(tsSoundListFile({}));
        level.game.sound.disc.Write("sound.tmd", "");
        gmSoundLevelInfo::Instance()->LoadSoundLevelInfo("A/");
      },
      ::testing::ExitedWithCode(1), "neither \"sound.bmd\" nor \"sound.tmd\" loads");
}

}  // namespace

namespace {

TEST(SoundLevelInfoDeath, StartingTwiceOrStoppingUnstartedStops) {
  EXPECT_EXIT(
      {
        gmSoundLevelInfo::Startup();
        gmSoundLevelInfo::Startup();
      },
      ::testing::ExitedWithCode(1), "gmSoundLevelInfo: started twice");
  // An instance that is already running is shut down first, so the second call is sure to find
  // none.
  EXPECT_EXIT(
      {
        if (gmSoundLevelInfo::Instance()) gmSoundLevelInfo::Shutdown();
        gmSoundLevelInfo::Shutdown();
      },
      ::testing::ExitedWithCode(1), "gmSoundLevelInfo: shut down without start-up");
}

}  // namespace
