/*
 * Checks how engine tuning files become gmEngineSoundData records and how the database keeps a
 * record for each of three characters. Tests put file content on the fixture's disc, load it and
 * compare the getters with what was written. Two kinds of bad input are kept apart: a missing file
 * or unknown sound name leaves a usable, silent record, while a damaged file or a character
 * outside the table ends the process with code 1.
 */
#include "sound/game/GM_EngineSoundData.h"

#include "sound/game/GM_EngineSoundDatabase.h"
#include "sound/game/GM_SoundSystem3.h"
#include "tests/sound/TS_EngineSoundWriter.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

namespace {

using Channel = gmEngineSoundData::Channel;

class EngineSoundData : public ::testing::Test {
 protected:
  // The game starts with an empty sound list, yet the tests still expect channel names to resolve
  // to sound IDs, so that lookup does not depend on the list's entries.
  void SetUp() override { game.Start(tsSoundListFile({})); }
  void Write(const std::string& name, const std::string& content) { game.sound.disc.Write(name, content); }

  tsSoundGame game;
};

TEST_F(EngineSoundData, ReadsEveryValueIntoItsChannel) {
  tsEngineSoundFile file;
  file.version = 7;
  file.engineType = "Hover";
  file.dampingBufferSize = 12;
  file.channels = {"Medrix_Idle", "Truck_ThrottleOff", "Truck_ThrottleOn"};
  // Gives all 18 ramp values a different number, so a swapped field or channel shows up: channel
  // 2, value 3 is 23 and must come back as the on-throttle xMaxVolume.
  for (int channel = 0; channel < 3; ++channel)
    for (int value = 0; value < 6; ++value) file.ramps[channel][value] = static_cast<float>(10 * channel + value);
  Write("engine.txt", file.Bytes());

  gmEngineSoundData data;
  ASSERT_TRUE(data.Load("engine.txt"));
  EXPECT_EQ(data.GetVersion(), 7);
  EXPECT_EQ(data.GetEngineType(), "Hover");
  EXPECT_EQ(data.GetDampingBufferSize(), 12);
  EXPECT_EQ(data.GetChannelName(gmEngineSoundData::Channel_OffThrottle), "Truck_ThrottleOff");
  EXPECT_EQ(data.GetSoundID(gmEngineSoundData::Channel_Idle), gmSoundID_Medrix_Idle);
  EXPECT_EQ(data.GetSoundID(gmEngineSoundData::Channel_OffThrottle), gmSoundID_Truck_ThrottleOff);
  EXPECT_EQ(data.GetSoundID(gmEngineSoundData::Channel_OnThrottle), gmSoundID_Truck_ThrottleOn);
  for (int channel = 0; channel < 3; ++channel) {
    const gmEngineSoundData::Ramps& ramps = data.GetRamps(static_cast<Channel>(channel));
    const float base = static_cast<float>(10 * channel);
    EXPECT_FLOAT_EQ(ramps.yMinVolume, base + 0) << channel;
    EXPECT_FLOAT_EQ(ramps.yMaxVolume, base + 1) << channel;
    EXPECT_FLOAT_EQ(ramps.xMinVolume, base + 2) << channel;
    EXPECT_FLOAT_EQ(ramps.xMaxVolume, base + 3) << channel;
    EXPECT_FLOAT_EQ(ramps.xMinFreq, base + 4) << channel;
    EXPECT_FLOAT_EQ(ramps.xMaxFreq, base + 5) << channel;
  }
}

// Load reports a missing file by returning false instead of exiting, and the record stays
// readable: error texts as names, zero ramps and gmSoundID_None for each channel.
TEST_F(EngineSoundData, MissingFileKeepsTheDefaultsThatNameNoSound) {
  gmEngineSoundData data;
  EXPECT_FALSE(data.Load("none.txt"));
  EXPECT_EQ(data.GetEngineType(), "Error: Engine type undefined!");
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(data.GetChannelName(static_cast<Channel>(channel)), "Error: Channel tone name undefined!");
    EXPECT_EQ(data.GetSoundID(static_cast<Channel>(channel)), gmSoundID_None);
    EXPECT_FLOAT_EQ(data.GetRamps(static_cast<Channel>(channel)).xMaxFreq, 0.0f);
  }
  EXPECT_EQ(data.GetDampingBufferSize(), 0);
}

TEST_F(EngineSoundData, ChannelNamingNoSoundIsSilent) {
  tsEngineSoundFile file;
  // Only the off-throttle name is spoiled. Load must still succeed, and the on-throttle channel
  // must keep its sound.
  file.channels[1] = "Truck_Throttle_Typo";
  Write("engine.txt", file.Bytes());
  gmEngineSoundData data;
  ASSERT_TRUE(data.Load("engine.txt"));
  EXPECT_EQ(data.GetSoundID(gmEngineSoundData::Channel_OffThrottle), gmSoundID_None);
  EXPECT_EQ(data.GetSoundID(gmEngineSoundData::Channel_OnThrottle), gmSoundID_Truck_ThrottleOn);
}

TEST_F(EngineSoundData, TheDatabaseLoadsTheThreeCharactersFiles) {
  tsEngineSoundFile brisko;
  brisko.engineType = "Brisko";
  tsEngineSoundFile medrix;
  medrix.engineType = "Medrix";
  Write("sound/BriskoEngine.txt", brisko.Bytes());
  Write("sound/MedrixEngine.txt", medrix.Bytes());

  gmSoundSystem3::ActivateSubSystems(gmSoundSubSystem_EngineSoundData);
  gmEngineSoundDatabase* database = gmEngineSoundDatabase::GetInstance();
  ASSERT_NE(database, nullptr);
  // Activating the subsystem has already created the instance, so this call must leave the same
  // pointer in place.
  gmEngineSoundDatabase::Startup();
  EXPECT_EQ(gmEngineSoundDatabase::GetInstance(), database) << "a second start-up does nothing";
  EXPECT_EQ(database->GetEngineSoundData(0), nullptr) << "empty until loaded";
  database->LoadAllEngineSoundStaticData();
  EXPECT_EQ(database->GetEngineSoundData(0)->GetEngineType(), "Brisko");
  EXPECT_EQ(database->GetEngineSoundData(1)->GetEngineType(), "Error: Engine type undefined!")
      << "Valcor's file is missing: its record keeps the defaults";
  EXPECT_EQ(database->GetEngineSoundData(2)->GetEngineType(), "Medrix");
  gmSoundSystem3::DeactivateSubSystems(gmSoundSubSystem_EngineSoundData);
  EXPECT_EQ(gmEngineSoundDatabase::GetInstance(), nullptr);
}

using EngineSoundDataDeathTest = EngineSoundData;

// EXPECT_EXIT runs its statement in a child process, so one record can serve several fatal loads
// and the parent carries on after each.
TEST_F(EngineSoundDataDeathTest, DamagedFilesAndCharactersOutsideTheTableAreFatal) {
  tsEngineSoundFile file;
  const std::string whole = file.Bytes();
  // Cut inside "SoundData", after its first value.
  Write("cut.txt", whole.substr(0, whole.find("yMaxVolumeOnThrottle")));
  // Changed only after the intact text was copied into whole, so cut.txt fails for its missing
  // values and not for this size.
  file.dampingBufferSize = -3;
  Write("negative.txt", file.Bytes());
  Write("other.txt", "~Engine\n{\n}\n");

  gmEngineSoundData data;
  EXPECT_EXIT(data.Load("cut.txt"), ::testing::ExitedWithCode(1), "cut.txt.*sound data values");
  EXPECT_EXIT(data.Load("negative.txt"), ::testing::ExitedWithCode(1), "damping buffer size -3 outside 0..4096");
  EXPECT_EXIT(data.Load("other.txt"), ::testing::ExitedWithCode(1), "no \"EngineSoundData\" block");
  // Runs in the parent process, so the instance exists when each child is made and has to be shut
  // down here afterwards. Character 3 is the first index past the table.
  gmEngineSoundDatabase::Startup();
  EXPECT_EXIT(gmEngineSoundDatabase::GetInstance()->LoadEngineSoundStaticData(3), ::testing::ExitedWithCode(1),
              "character 3 outside 0..2");
  gmEngineSoundDatabase::Shutdown();
}

}  // namespace
