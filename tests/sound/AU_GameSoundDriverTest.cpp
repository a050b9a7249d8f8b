#include "sound/AU_GameSoundDriver.h"

#include "platform/iop/IOP_Loader.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundSystem3_Testing.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_System.h"
#include "tests/sound/TS_FakeSoundRpc.h"
#include "tests/sound/TS_SoundSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GameSound, StartupReportsTheDriverAndTheTestBank) {
  tsSoundSystem sound;
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
  driver.banks["sound/english/Test.tlb"] = {"Sine440", "Chord", "Step"};
  ::testing::internal::CaptureStderr();
  auGameSoundDriver_Startup();
  const std::string output = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(output.find("Sound driver version 3.1.21.0155\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Tone library \"sound/english/Test.tlb\": 3 tones\n  Sine440\n  Chord\n  Step\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(tsSoundSystem::DriverArguments(), "RETAIL=1;HEAPSIZE=448;");
  for (const char* name : {"libsd.irx", "modmidi.irx", "warblix3.irx"})
    EXPECT_EQ(platform::iop::ModuleStartCount(name), 1) << name;
  EXPECT_EQ(driver.zipCommands.front(), "0:sounde.zip:");
  EXPECT_TRUE(auSystem::IsRunning());

  const std::size_t packets = driver.packets.size();
  auGameSoundDriver_BeginFrame();
  EXPECT_TRUE(auAudioDeviceBase::s_instance->IsInFrame());
  auGameSoundDriver_EndFrame();
  EXPECT_EQ(driver.packets.size(), packets + 1);

  auGameSoundDriver_Shutdown();
  EXPECT_EQ(driver.zipCommands.back(), "1:sounde.zip:");
  EXPECT_FALSE(auSystem::IsRunning());
  EXPECT_EQ(gmSoundSystem3::Instance(), nullptr);
  gmSoundSystem3_ResetForTesting();
}

// The demo through the driver: the tone circles listener 0 (heard on each side in turn), then an immediate
// voice sweeps from behind on the left (right channel inverted) through straight ahead to behind on the right.
TEST(GameSound, TheDemoCirclesTheListenerThenSweepsAnImmediateVoice) {
  tsSoundSystem sound;
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
  driver.banks["sound/english/Test.tlb"] = {"Sine440"};
  ::testing::internal::CaptureStderr();
  auGameSoundDriver_Startup();
  ASSERT_NE(gmSoundSystem3::GetMicrophone(0), nullptr) << "listener 0 exists after start-up";
  const std::size_t first = driver.records.size();
  auGameSoundDriver_Demo(400);  // one whole turn, then a sweep of 160 frames
  const std::string output = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(output.find("Sound demo: \"Sine440\" on a 3-D voice circling listener 0 every 4 s\n"), std::string::npos)
      << output;

  std::vector<int> toned;
  std::vector<std::vector<tsSoundRecord>> updates(2);
  for (std::size_t p = first; p < driver.records.size(); ++p) {
    for (const tsSoundRecord& record : driver.records[p]) {
      if (record.tag == 35) {
        EXPECT_EQ(record.text, "Sine440");
        toned.push_back(record.handle);
      }
      for (std::size_t v = 0; v < toned.size() && v < 2; ++v)
        if (record.tag == 34 && record.handle == toned[v]) updates[v].push_back(record);
    }
  }
  ASSERT_EQ(toned.size(), 2u);
  ASSERT_GE(updates[0].size(), 240u);
  bool heardLeft = false;
  bool heardRight = false;
  for (const tsSoundRecord& update : updates[0]) {
    heardLeft |= update.left > 2 * update.right;
    heardRight |= update.right > 2 * update.left;
  }
  EXPECT_TRUE(heardLeft);
  EXPECT_TRUE(heardRight);

  ASSERT_GE(updates[1].size(), 150u);
  EXPECT_NE(updates[1].front().right & 0x4000, 0) << "behind on the left: the right channel is inverted";
  const tsSoundRecord& middle = updates[1][updates[1].size() / 2];
  EXPECT_EQ((middle.left | middle.right) & 0x4000, 0) << "ahead: both channels in phase";
  EXPECT_NEAR(middle.left, middle.right, 1200) << "ahead: about equal";
  EXPECT_NE(updates[1].back().left & 0x4000, 0) << "behind on the right: the left channel is inverted";
  EXPECT_TRUE(driver.voices.empty()) << "both voices destroyed";

  auGameSoundDriver_Shutdown();
  gmSoundSystem3_ResetForTesting();
}

}  // namespace
