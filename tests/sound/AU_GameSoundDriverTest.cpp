/*
 * Two tests drive the game's sound driver from start-up to shutdown against a fake that answers
 * its RPC calls and keeps the frame packets. The first captures the report on stderr and checks
 * the tone listing, the modules started, the archive commands and a single frame. The second
 * writes sound lists to the test disc, runs the demo for 4.2 seconds and then works through the
 * decoded records. The fake's banks are filled before start-up because the tone listing is
 * produced there, and both tests end with shutdown followed by a reset of the sound system.
 */
#include "sound/AU_GameSoundDriver.h"

#include "platform/iop/IOP_Loader.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundSystem3_Testing.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_System.h"
#include "tests/sound/TS_FakeSoundRpc.h"
#include "tests/sound/TS_SoundDataWriter.h"
#include "tests/sound/TS_SoundSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(GameSound, StartupReportsTheDriverAndTheTestBank) {
  tsSoundSystem sound;
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
  driver.banks["sound/english/Test.tlb"] = {"Sine440", "Chord", "Step"};
  ::testing::internal::CaptureStderr();
  auGameSoundDriver_Startup();
  const std::string output = ::testing::internal::GetCapturedStderr();
  // The fake's default version word 0x3115009B prints as 3, 1, 0x15 = 21 and 0x009B = 155, the
  // last padded to four digits.
  EXPECT_NE(output.find("Sound driver version 3.1.21.0155\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Tone library \"sound/english/Test.tlb\": 3 tones\n  Sine440\n  Chord\n  Step\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(tsSoundSystem::DriverArguments(), "RETAIL=1;HEAPSIZE=448;");
  for (const char* name : {"libsd.irx", "modmidi.irx", "warblix3.irx"})
    EXPECT_EQ(platform::iop::ModuleStartCount(name), 1) << name;
  // Entries read operation:name:second string. Operation 0 must be the first archive command and
  // operation 1 for the same archive the last, after shutdown.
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

// The demo through the driver: the front end's sound level loaded (a batch of two banks), clicks on immediate
// voices every half second, explosions on positional voices heard on each side in turn, the stream played
// once; everything stopped and unloaded at its end.
TEST(GameSound, TheDemoPlaysTheFrontEndsSoundsAndTheStream) {
  tsSoundSystem sound;
  sound.disc.Write("soundlst.txt", tsSoundListFile({{"UI_Scroll", 1.0f, 0.6f, 1.0f, 1.0f, 2, {"Scroll"}},
                                                    {"Boom_Near", 4.0f, 0.9f, 1.0f, 1.0f, 2, {"BoomA", "BoomB"}}}));
  sound.disc.Write("userinterface/soundlvl.txt", tsSoundLevelFile({{0, -1, "FrontEnd", {"FrontEnd", "Test"}}}, false));
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
  driver.banks["sound/english/Test.tlb"] = {"Sine440"};
  ::testing::internal::CaptureStderr();
  auGameSoundDriver_Startup();
  ASSERT_NE(gmSoundSystem3::GetMicrophone(0), nullptr) << "listener 0 exists after start-up";
  // Packets sent during start-up are skipped, so the loop below sees just what the demo caused.
  const std::size_t first = driver.records.size();
  const int calls = driver.CallCount(25);
  auGameSoundDriver_Demo(4.2f);
  const std::string output = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(output.find("Sound demo: 2 tone libraries of \"userinterface/\"; \"UI_Scroll\" every 0.5 s, "
                        "\"Boom_Near\" circling listener 0 every 1 s, the stream \"Title\" once\n"),
            std::string::npos)
      << output;
  // Command 25 both loads and unloads, so the difference is 2 loads plus 7 unloads, 9 in total.
  EXPECT_EQ(driver.CallCount(25) - calls, 2 + 4 + 1 + 2)
      << "two banks loaded; at the end the companions', the player's and the two banks unloaded";
  EXPECT_TRUE(driver.loaded.empty());

  std::map<int, std::string> tones;
  std::map<int, std::vector<tsSoundRecord>> updates;
  int clicks = 0;
  std::vector<std::string> stream;
  for (std::size_t p = first; p < driver.records.size(); ++p) {
    for (const tsSoundRecord& record : driver.records[p]) {
      // A voice's tone must be noted before its start record is tested, as tag 32 carries a handle
      // but no name. A handle that is given a new tone keeps the latest one here.
      if (record.tag == 35) tones[record.handle] = record.text;
      if (record.tag == 32 && tones[record.handle] == "Scroll") ++clicks;
      if (record.tag == 34) updates[record.handle].push_back(record);
      if (record.tag == 65) stream.push_back("open " + record.text);
      if (record.tag == 67) stream.push_back("play");
      if (record.tag == 68) stream.push_back("stop");
    }
  }
  // Starts fall at multiples of 0.5 s from 0 to 4.0, which is 9; the next, at 4.5, lies beyond the
  // 4.2 s run.
  EXPECT_EQ(clicks, 9) << "at 0, 0.5, ... 4 s";
  EXPECT_EQ(stream, (std::vector<std::string>{"open Title.ms", "play", "stop"}));
  bool heardLeft = false;
  bool heardRight = false;
  int booms = 0;
  for (const auto& [handle, tone] : tones) {
    if (tone != "BoomA" && tone != "BoomB") continue;
    ++booms;
    for (const tsSoundRecord& update : updates[handle]) {
      // One side must be more than twice as loud as the other, so a centred or silent voice sets
      // neither flag.
      heardLeft |= update.left > 2 * update.right;
      heardRight |= update.right > 2 * update.left;
    }
  }
  EXPECT_GE(booms, 1);
  EXPECT_TRUE(heardLeft) << "at 1 s";
  EXPECT_TRUE(heardRight) << "at 3 s";

  auGameSoundDriver_Shutdown();
  gmSoundSystem3_ResetForTesting();
}

}  // namespace
