/*
 * Checks how the sound library brings up its IOP modules, from version text and driver arguments
 * to the startup exchange. Apart from the pure formatting test, each test builds a tsSoundSystem
 * first; three of them then load the shell's modules, so the driver is already running. Results
 * are read from module start counts and from the fake driver's call log.
 */
#include "sound/library/ps2/AU_IopModule.h"

#include "platform/ee/EE_Memory.h"
#include "platform/iop/IOP_Loader.h"
#include "sound/library/AU_DebugOptions_Testing.h"
#include "sound/library/ps2/AU_SIFCallbacks.h"
#include "sound/library/ps2/AU_SIFCommander.h"
#include "tests/sound/TS_FakeSoundRpc.h"
#include "tests/sound/TS_SoundSystem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// From the top, a version packs fields of 4, 4, 8 and 16 bits, the last two zero-padded to 2 and 4
// digits: 0x3115009B gives 3, 1, 0x15 = 21 and 0x9B = 155.
TEST(IopModule, VersionsFormatAsFourFields) {
  struct Case {
    unsigned int version;
    const char* text;
  };
  const Case cases[] = {{0x3115009B, "3.1.21.0155"},
                        {0x3112001C, "3.1.18.0028"},
                        {0xFFFFFFFF, "15.15.255.65535"},
                        {0x3102000A, "3.1.02.0010"}};
  for (const Case& c : cases) {
    char text[32];
    auIopVersionToString(text, c.version);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(IopModule, TheDriverArgumentsNameTheHeapSize) {
  tsSoundSystem sound;
  char text[64];
  auFormatWarblixArguments(text, sizeof text);
  EXPECT_STREQ(text, "RETAIL=1;HEAPSIZE=570;");
  EXPECT_EQ(std::strlen(text), 22u);
  sound.LoadShellModules();
  EXPECT_EQ(tsSoundSystem::DriverArguments(), "RETAIL=1;HEAPSIZE=448;");
}

TEST(IopModule, TheShellsModulesAreNotLoadedAgain) {
  tsSoundSystem sound;
  sound.LoadShellModules();
  {
    // The inner scope matters: leaving it destroys the module, and that is what stops the
    // commander checked below.
    auIopModule module;
    EXPECT_TRUE(g_isIrxLoaded);
    EXPECT_TRUE(auSIFCommander::IsStarted());
    EXPECT_EQ(tsFakeSoundDriver::Instance().bindCount, 1);
  }
  EXPECT_FALSE(auSIFCommander::IsStarted());
  for (const char* name : {"libsd.irx", "modmidi.irx", "warblix3.irx"})
    EXPECT_EQ(platform::iop::ModuleStartCount(name), 1) << name;
}

TEST(IopModule, ADriverLoadedByOtherMeansWaitsTwoDays) {
  tsSoundSystem sound;
  auDebugOptions_SetForTesting("LoadIRX", "no");
  auLoadWarblixIRX("warblix3.irx", nullptr);
  // Two days in seconds: 2 x 24 x 3600 = 172800.
  EXPECT_EQ(g_auSIFCommandTimeoutTime, 172800.0f);
  EXPECT_EQ(platform::iop::ModuleStartCount("warblix3.irx"), 0);
}

TEST(IopModule, StartupChecksTheVersionAndSendsStartupAndOptions) {
  tsSoundSystem sound;
  sound.LoadShellModules();
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
  auIopModule module;
  auIopModule::Startup();
  EXPECT_EQ(auIopModule::GetDriverVersion(), 0x3115009Bu) << "the oldest driver accepted";
  ASSERT_EQ(driver.calls.size(), 3u);
  EXPECT_EQ(driver.calls[0].command, 1);
  EXPECT_EQ(driver.calls[1].command, 2);
  EXPECT_EQ(driver.calls[2].command, 6);
  void* buffer;
  int size;
  auSIFCallbacks::GetFatalErrorBuffer(buffer, size);
  EXPECT_EQ(driver.fatalBufferAddress, platform::ee::BusAddress(buffer));
  EXPECT_EQ(size, 512);

  // One build below the accepted 155, so the comparison is tested right at its edge.
  driver.version = 0x3115009A;
  EXPECT_EXIT(auIopModule::Startup(), ::testing::ExitedWithCode(1),
              "Sound driver version 3.1.21.0154; this library needs 3.1.21.0155");
}

}  // namespace
