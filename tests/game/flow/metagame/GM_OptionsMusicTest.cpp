// Setting the music volume makes the music manager apply its master volumes, once; the dialogue and effects
// volumes change nothing at once. Seen in the stream-channel loudness the frame packets carry.
#include "game/flow/metagame/GM_Options.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"
#include "tests/sound/TS_SoundLevel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Starts the options on top of a level whose music is already playing, then counts loudness
// records to see which option changes reach the music manager. The fixture brings up the level,
// the event system, the music manager and the options in that order, and takes the last three down
// in reverse. The expected number of records is not fixed: a direct call to
// ApplyMasterVolumeChanges gives the yardstick the music option has to match.
qorString LevelDirectory() {
  return tsSoundLevel::kDirectory;
}

class OptionsMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    level.Start(tsSoundListFile({{"Test_MusicSting", 1.0f, 1.0f, 1.0f, 1.0f, 4, {"Sting"}}}));
    level.game.sound.disc.Write(std::string(tsSoundLevel::kDirectory) + "musicstyle.txt",
                                tsMusicStyleFile(gmMusicManager::Manual, 1, 0, {{"Layers", 2.0f, true, 0.8f}}));
    gmSoundSystem3::Hooks().getEpisodeDirectoryName = &LevelDirectory;
    gmEventSystem::Startup();
    music = gmMusicManager::Instance();
    ASSERT_NE(music, nullptr);
    music->Initialise(1);
    Frame();
    music->Update(0.5f);
    Frame();
    gmOptions::Startup();
  }
  void TearDown() override {
    gmOptions::Shutdown();
    // The framework runs TearDown even when the ASSERT in SetUp has stopped it early, so the
    // manager may be missing here.
    if (gmMusicManager::Instance()) gmMusicManager::Instance()->Uninitialise();
    gmEventSystem::Shutdown();
  }
  void Frame() {
    gmSoundSystem3::BeginFrame();
    gmSoundSystem3::EndFrame();
  }
  // The stream-channel loudness records sent since the last call.
  int LoudnessSent() {
    int count = 0;
    const auto& packets = level.game.driver.records;
    for (std::size_t i = m_seen; i < packets.size(); ++i)
      for (const tsSoundRecord& record : packets[i])
        if (record.tag == auDriverFormat::Tag_StreamChannelLoudness) ++count;
    // Moves the cursor past what was counted; a call whose result is dropped, as at the start of
    // the test, discards earlier traffic.
    m_seen = packets.size();
    return count;
  }

  tsSoundLevel level;
  gmMusicManager* music = nullptr;
  std::size_t m_seen = 0;
};

TEST_F(OptionsMusic, OnlyTheMusicVolumeAppliesTheMasterVolumesOnce) {
  ASSERT_TRUE(music->IsPlaying());
  Frame();
  LoudnessSent();
  gmOptions::SetOptionFloat(gmOptions::NameFloat_DialogueVolume, 0.5f);
  gmOptions::SetOptionFloat(gmOptions::NameFloat_EffectsVolume, 0.5f);
  Frame();
  Frame();
  EXPECT_EQ(LoudnessSent(), 0) << "dialogue and effects volumes";
  music->ApplyMasterVolumeChanges();
  Frame();
  Frame();
  const int once = LoudnessSent();
  // A yardstick of zero would let the last comparison pass with nothing sent at all.
  ASSERT_GT(once, 0);
  gmOptions::SetOptionFloat(gmOptions::NameFloat_MusicVolume, 0.5f);
  // Two frames again, as for the yardstick, so that both counts cover the same span.
  Frame();
  Frame();
  EXPECT_EQ(LoudnessSent(), once) << "the music volume: one application";
}

}  // namespace
