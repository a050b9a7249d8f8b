/*
 * Checks that loading a module image from IOP memory finds the start function registered under the
 * name in the image, runs it, and hands back an id or an error code. The tests write a short text
 * image into IOP memory with PlaceImage and load it from that address; RecordingModuleStart leaves
 * its arguments in a global and returns whatever result the test has chosen. The fixture resets
 * the platform and then registers the module, so each test starts with no starts counted.
 */
#include "platform/iop/IOP_Loader.h"

#include "platform/iop/IOP_Loader_Testing.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifCommand.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string g_lastArguments;
int g_startResult = 0;

int RecordingModuleStart(int argLength, const char* args) {
  // The explicit length keeps zero bytes inside the arguments, which a plain C string assignment
  // would cut off. A null args becomes an empty string, so it must come with a length of 0.
  g_lastArguments.assign(args ? args : "", static_cast<std::size_t>(argLength));
  return g_startResult;
}

class IopLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    platform::iop::RegisterModule("testmod.irx", RecordingModuleStart);
    g_lastArguments.clear();
    g_startResult = kIopModuleResident;
  }
  // Lays a module image out in IOP memory as the disc's placeholder files are written.
  static std::uint32_t PlaceImage(const std::string& text) {
    // Each call takes a new block of 256 bytes, so a text must not be longer than that. The copy
    // has no terminating zero; the newline in the text is what ends the module name.
    std::uint32_t at = sceSifAllocSysMemory(kSifAllocHigh, 256, 0);
    std::memcpy(platform::iop::IopMemory(at, static_cast<std::uint32_t>(text.size())), text.data(), text.size());
    return at;
  }
};

TEST_F(IopLoader, StartsTheModuleTheImageNamesWithItsArguments) {
  std::uint32_t image = PlaceImage("host-irx TESTMOD.IRX\nplaceholder");
  int result = -1;
  // The literal holds five characters and its terminator, hence the length 6. The image spells the
  // name in capitals, while it was registered in small letters.
  int id = sceSifLoadStartModuleBuffer(image, 6, "a\0bcd", &result);
  EXPECT_GT(id, 0);
  EXPECT_EQ(result, kIopModuleResident);
  EXPECT_EQ(g_lastArguments, std::string("a\0bcd\0", 6));
  EXPECT_EQ(platform::iop::ModuleStartCount("testmod.irx"), 1);

  g_startResult = kIopModuleNoResident;
  int second = sceSifLoadStartModuleBuffer(image, 0, nullptr, &result);
  EXPECT_GT(second, id) << "every load gets its own id";
  EXPECT_EQ(result, kIopModuleNoResident);
  EXPECT_EQ(platform::iop::ModuleStartCount("TestMod.irx"), 2);
}

TEST_F(IopLoader, ImagesThatNameNoKnownModuleAreRefused) {
  struct Case {
    const char* text;
    int expected;
  };
  // The first literal is split because E is a hex digit and would otherwise join the \x7f escape.
  // The last row shows that names are compared whole: testmod.ir is just the beginning of a
  // registered name.
  const Case cases[] = {
      {"\x7f"
       "ELF not ours",
       kIopLoadNotAModule},
      {"host-irx testmod.irx without an end of line", kIopLoadNotAModule},
      {"host-irx nosuch.irx\n", kIopLoadUnknownModule},
      {"host-irx testmod.ir\n", kIopLoadUnknownModule},
  };
  for (const Case& c : cases) {
    int result = 77;
    EXPECT_EQ(sceSifLoadStartModuleBuffer(PlaceImage(c.text), 0, nullptr, &result), c.expected) << c.text;
    EXPECT_EQ(result, 77) << "no start result without a start";
  }
  EXPECT_EQ(platform::iop::ModuleStartCount("testmod.irx"), 0);
}

TEST_F(IopLoader, RebootRecordsTheImageAndClearsTheIop) {
  // This low block and the image's high block give the reboot something to free, and the load
  // gives it a start count to clear.
  sceSifAllocSysMemory(kSifAllocLow, 4096, 0);
  int result = 0;
  sceSifLoadStartModuleBuffer(PlaceImage("host-irx testmod.irx\n"), 0, nullptr, &result);
  EXPECT_EQ(sceSifRebootIop("host0:./data/IOP/IOPRP280.IMG"), 1);
  EXPECT_EQ(sceSifSyncIop(), 1);
  EXPECT_STREQ(platform::iop::LastRebootImage(), "host0:./data/IOP/IOPRP280.IMG");
  EXPECT_EQ(platform::iop::RebootCount(), 1);
  EXPECT_EQ(platform::iop::HeapBlockCount(), 0);
  EXPECT_EQ(platform::iop::ModuleStartCount("testmod.irx"), 0);
}

TEST_F(IopLoader, AnIopThatDoesNotAnswerFailsRebootAndSync) {
  platform::iop::SetIopResponding(false);
  EXPECT_EQ(sceSifRebootIop("cdrom0:\\IOP\\IOPRP280.IMG;1"), 0);
  EXPECT_EQ(sceSifSyncIop(), 0);
  EXPECT_EQ(platform::iop::RebootCount(), 0);
}

TEST_F(IopLoader, BuiltInModulesAreKnownByTheirFileNames) {
  // Static because the command layer keeps pointing at the table after the test body ends.
  static SifCommandHandlerEntry table[4];
  sceSifSetCmdBuffer(table, 4);
  sceSifAddCmdHandler(
      1, [](void*, void*) {}, nullptr);  // the disc reader announces its version
  int result = -1;
  EXPECT_GT(sceSifLoadStartModuleBuffer(PlaceImage("host-irx sio2man.irx\n"), 0, nullptr, &result), 0);
  EXPECT_EQ(result, kIopModuleResident);
  EXPECT_GT(sceSifLoadStartModuleBuffer(PlaceImage("host-irx TwoPakkel.irx\n"), 0, nullptr, &result), 0);
  EXPECT_EQ(result, kIopModuleResident);
}

}  // namespace
