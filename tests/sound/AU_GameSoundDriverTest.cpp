#include "sound/AU_GameSoundDriver.h"

#include "platform/iop/IOP_Loader.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_System.h"
#include "tests/sound/TS_FakeSoundRpc.h"
#include "tests/sound/TS_SoundSystem.h"

#include <gtest/gtest.h>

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
}

}  // namespace
