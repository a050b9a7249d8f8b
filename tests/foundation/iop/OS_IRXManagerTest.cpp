/*
 * Runs the module manager over a temporary disc and a simulated IOP, and checks where it finds
 * files, how start-ups nest, where the staging copy goes and which modules it remembers.
 * LoadModule finds the file, copies it to the IOP in chunks, which RecordChunk notes, and starts
 * it through TestModuleStart, whose result decides whether a later load is skipped. The manager's
 * state is static, so each test works in a child process and begins afresh; a result of 0 from the
 * child means success.
 */
#include "files/PK_File.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/iop/OS_IRXManager_PS2_Testing.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifDma.h"
#include "platform/iop/IOP_SifDma_Testing.h"
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> g_chunks;
std::vector<std::uint32_t> g_chunkDestinations;
// Read at the moment a module starts, so a test sets it before calling LoadModule.
int g_startResult = kIopModuleResident;
std::string g_arguments;

void RecordChunk(const SifDmaTransfer& transfer) {
  g_chunks.push_back(transfer.size);
  g_chunkDestinations.push_back(transfer.destination);
}

// The length includes the closing zero, so "mode=1" arrives as 7 bytes, and copying by length
// keeps that zero. A null pointer is acceptable only with length 0, because assign reads as many
// characters as it is told.
int TestModuleStart(int length, const char* args) {
  g_arguments.assign(args ? args : "", static_cast<std::size_t>(length));
  return g_startResult;
}

// A host setting with the module manager started over a fresh data root.
struct Manager {
  // As a member, the disc exists before the constructor starts the manager and goes only after the
  // destructor has shut it down.
  tsDiscSystem disc;
  Manager() {
    g_qorUseFinalMedia = false;
    g_pkTwoPakkelEnabled = false;
    osIRXManager_PS2_Startup();
    platform::iop::RegisterModule("test.irx", TestModuleStart);
    g_chunks.clear();
    g_chunkDestinations.clear();
    g_startResult = kIopModuleResident;
    platform::iop::SetSifDmaObserver(RecordChunk);
  }
  ~Manager() { osIRXManager_PS2_Shutdown(); }
  void Write(const std::string& name, const std::string& content) const { disc.Write(name, content); }
};

// Gives the name the search settled on, then "=" and the content, so a test sees which directory
// won. A file that is not found gives an empty string, while an empty file would still give its
// name.
std::string Opened(const char* name) {
  pkFile file;
  if (!osIRXManager_PS2::OpenFile(name, file)) return "";
  std::string content(static_cast<std::size_t>(file.Size()), '\0');
  file.Read(content.data(), 1, static_cast<int>(content.size()));
  return std::string(file.GetName().c_str()) + "=" + content;
}

TEST(IRXManager, SearchesIopThenRootThenTheHostDirectory) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Manager manager;
              ASSERT_EQ(osIRXManager_PS2Testing::GetSearchPathCount(), 3);
              EXPECT_EQ(osIRXManager_PS2Testing::GetSearchPath(0), "/iop/");
              EXPECT_EQ(osIRXManager_PS2Testing::GetSearchPath(1), "/");
              EXPECT_EQ(osIRXManager_PS2Testing::GetSearchPath(2), "host0:/usr/local/sce/iop/modules/");

              // The files are added from the last directory searched to the first, so each new one
              // takes over from the one before. They are written in upper case and opened in lower
              // case.
              manager.Write("usr/local/sce/iop/modules/ORDER.IRX", "host");
              EXPECT_EQ(Opened("order.irx"), "host0:/usr/local/sce/iop/modules/order.irx=host");
              manager.Write("ORDER.IRX", "root");
              EXPECT_EQ(Opened("order.irx"), "/order.irx=root");
              manager.Write("IOP/ORDER.IRX", "iop");
              EXPECT_EQ(Opened("order.irx"), "/iop/order.irx=iop");
              EXPECT_EQ(Opened("missing.irx"), "");

              // Names with a device, or that begin with a separator or ".", bypass the search.
              manager.Write("ELSEWHERE/ORDER.IRX", "elsewhere");
              EXPECT_EQ(Opened("/elsewhere/order.irx"), "/elsewhere/order.irx=elsewhere");
              EXPECT_EQ(Opened("host0:elsewhere/order.irx"), "host0:elsewhere/order.irx=elsewhere");
              // The root copy is opened although /iop/ is searched first and has one too, which
              // shows that the search was bypassed. The name is reported as it was given.
              EXPECT_EQ(Opened("./order.irx"), "./order.irx=root");
            }));
}

TEST(IRXManager, PushedDirectoriesEndInASeparatorAndComeFirst) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Manager manager;
              osIRXManager_PS2::PushSearchPath("/modules");
              osIRXManager_PS2::PushSearchPath("\\other\\");
              // The directory pushed last is searched first. A backslash at the end already counts
              // as a separator, so nothing is added to it, while "/modules" gains a slash.
              EXPECT_EQ(osIRXManager_PS2Testing::GetSearchPath(0), "\\other\\");
              EXPECT_EQ(osIRXManager_PS2Testing::GetSearchPath(1), "/modules/");
              manager.Write("MODULES/ORDER.IRX", "modules");
              manager.Write("IOP/ORDER.IRX", "iop");
              EXPECT_EQ(Opened("order.irx"), "/modules/order.irx=modules");
              osIRXManager_PS2::PopSearchPath();
              osIRXManager_PS2::PopSearchPath();
              EXPECT_EQ(Opened("order.irx"), "/iop/order.irx=iop");
            }));
}

TEST(IRXManager, StartUpsNestAndOnlyTheLastShutDownEndsTheManager) {
  // Two owners (the pads and the sound system, say) start the manager: the second keeps what the first set up.
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              {
                Manager manager;
                osIRXManager_PS2::PushSearchPath("/modules");
                osIRXManager_PS2::Startup();
                EXPECT_EQ(osIRXManager_PS2Testing::GetSearchPath(0), "/modules/");
                osIRXManager_PS2::Shutdown();
                EXPECT_EQ(osIRXManager_PS2Testing::GetSearchPath(0), "/modules/") << "the first owner's still runs";
              }
              // The braces ended the Manager, whose destructor gave the shut-down that matches its
              // own start-up. An empty string here means that no search path is left.
              EXPECT_EQ(osIRXManager_PS2Testing::GetSearchPath(0), "") << "ended with the last shut-down";
              osIRXManager_PS2::Shutdown();
              EXPECT_EQ(osIRXManager_PS2Testing::GetSearchPath(0), "") << "a shut-down too many changes nothing";
              osIRXManager_PS2::Startup();
              EXPECT_NE(osIRXManager_PS2Testing::GetSearchPath(0), "") << "and a new start-up starts it afresh";
              osIRXManager_PS2::Shutdown();
            }));
}

TEST(IRXManager, AMillionByteModuleGoesOverInTwoChunks) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Manager manager;
              // The size is already a multiple of 16, so the image is not padded. It goes over as
              // 524,288 + 475,712 bytes, and the staging block takes 3,907 heap units of 256,
              // which is 1,000,192 bytes.
              manager.Write("IOP/TEST.IRX", tsModuleImage("test.irx", 1000000));
              osIRXManager_PS2::LoadModule("test.irx", "", 0, 0);
              EXPECT_EQ(g_chunks, (std::vector<int>{524288, 475712}));
              ASSERT_EQ(g_chunkDestinations.size(), 2u);
              EXPECT_EQ(g_chunkDestinations[1], g_chunkDestinations[0] + 524288);
              EXPECT_EQ(g_chunkDestinations[0] % 64, 0u);
              // The staging copy sits just below the default high reservation of 8,192 bytes, and is gone afterwards.
              EXPECT_EQ(g_chunkDestinations[0], platform::iop::kIopMemorySize - 8192 - 1000192);
              EXPECT_EQ(platform::iop::HeapBlockCount(), 0);
              EXPECT_TRUE(osIRXManager_PS2Testing::IsModuleLoaded("TEST.IRX"));
            }));
}

TEST(IRXManager, ReservationsPlaceTheStagingCopy) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Manager manager;
              manager.Write("IOP/TEST.IRX", tsModuleImage("test.irx", 100));  // padded to 112
              // The cases load the same module again and again. If it stayed resident, the second
              // round would skip the load and record no chunk.
              g_startResult = kIopModuleNoResident;
              struct Case {
                int low;
                int high;
                std::uint32_t staging;
              };
              // The staging copy of 112 bytes takes one heap unit of 256 just below the high
              // reservation. With 65,536 reserved it starts 65,792 bytes below the top; with only
              // a low reservation given, the default of 8,192 is not applied and it starts 256
              // below the top.
              const Case cases[] = {
                  {0, 0, platform::iop::kIopMemorySize - 8192 - 256},  // no automatic settings: high 8,192
                  {0, 65536, platform::iop::kIopMemorySize - 65536 - 256},
                  {4096, 0, platform::iop::kIopMemorySize - 256},  // only a low reservation
              };
              for (const Case& c : cases) {
                g_chunkDestinations.clear();
                osIRXManager_PS2::LoadModule("test.irx", "", c.low, c.high);
                ASSERT_EQ(g_chunkDestinations.size(), 1u);
                EXPECT_EQ(g_chunkDestinations[0], c.staging) << c.low << " " << c.high;
                EXPECT_EQ(g_chunks.back(), 112);
                EXPECT_EQ(platform::iop::HeapBlockCount(), 0);
              }
            }));
}

TEST(IRXManager, ResidentModulesLoadOnceUnderAnyCase) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Manager manager;
              manager.Write("IOP/TEST.IRX", tsModuleImage("test.irx"));
              g_startResult = kIopModuleNoResident;
              osIRXManager_PS2::LoadModule("test.irx", "mode=1", 0, 0);
              EXPECT_EQ(g_arguments, std::string("mode=1\0", 7));
              osIRXManager_PS2::LoadModule("test.irx", "", 0, 0);
              EXPECT_EQ(platform::iop::ModuleStartCount("test.irx"), 2) << "a start result of 1 loads again";
              EXPECT_EQ(g_arguments, "");
              EXPECT_FALSE(osIRXManager_PS2Testing::IsModuleLoaded("test.irx"));

              // From here the module is remembered, so three loads under different cases start it
              // once. With the two starts above, that makes 3.
              g_startResult = kIopModuleRemovableResident;
              osIRXManager_PS2::LoadModule("test.irx", "", 0, 0);
              osIRXManager_PS2::LoadModule("TEST.IRX", "", 0, 0);
              osIRXManager_PS2::LoadModule("Test.Irx", "", 0, 0);
              EXPECT_EQ(platform::iop::ModuleStartCount("test.irx"), 3);
              EXPECT_TRUE(osIRXManager_PS2Testing::IsModuleLoaded("test.irx"));
            }));
}

TEST(IRXManager, AutomaticSettingsAreLookedUpUnderTheNameAsGiven) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Manager manager;
              platform::iop::RegisterModule("usbd.irx", TestModuleStart);
              manager.Write("IOP/USBD.IRX", tsModuleImage("usbd.irx", 32));
              // A resident module would be found as loaded under either case and the second call
              // would copy nothing. This result makes both calls load, so their staging addresses
              // can be compared.
              g_startResult = kIopModuleNoResident;
              osIRXManager_PS2::LoadModule("usbd.irx", "", 0, 0);
              osIRXManager_PS2::LoadModule("USBD.IRX", "", 0, 0);
              ASSERT_EQ(g_chunkDestinations.size(), 2u);
              EXPECT_EQ(g_chunkDestinations[0], platform::iop::kIopMemorySize - 32768 - 256)
                  << "usbd.irx reserves 32,768";
              EXPECT_EQ(g_chunkDestinations[1], platform::iop::kIopMemorySize - 8192 - 256) << "USBD.IRX has no entry";
            }));
}

TEST(IRXManagerDeathTest, ModulesThatCannotBeLoadedAreFatal) {
  EXPECT_EXIT(
      {
        Manager manager;
        osIRXManager_PS2::LoadModule("missing.irx", "", 0, 0);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
  // The file is found but is not a module the host knows. The literal is split after \x7f because
  // a hex escape takes in as many hex digits as follow, and the E would otherwise become part of
  // it.
  EXPECT_EXIT(
      {
        Manager manager;
        manager.Write("IOP/JUNK.IRX",
                      "\x7f"
                      "ELF, not one of the host's modules");
        osIRXManager_PS2::LoadModule("junk.irx", "", 0, 0);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
