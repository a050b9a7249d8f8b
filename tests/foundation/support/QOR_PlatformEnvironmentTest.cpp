/*
 * Tests the start-up and shutdown of the platform environment against a simulated disc drive and
 * I/O processor. A start-up reboots the processor from a replacement image, looks at the disc,
 * sets the media mode and loads the modules from the disc or the host. g_qorUseFinalMedia goes in
 * as a wish and comes out as what was found, and g_pkTwoPakkelEnabled follows it. Start-ups run in
 * child processes, as the started flag stays set and a second start is fatal.
 */
#include "foundation/support/QOR_PlatformEnvironment.h"

#include "files/PK_CDVDDirectory.h"
#include "files/PK_Directory.h"
#include "files/PK_File.h"
#include "files/PK_FileRepCDVD.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/iop/OS_IRXManager_PS2_Testing.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "platform/cdvd/CD_Drive.h"
#include "platform/cdvd/CD_Drive_Testing.h"
#include "platform/host/HOST_Disc.h"
#include "platform/host/HOST_Options.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Loader_Testing.h"
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscSystem.h"
#include "tests/support/TS_IsoImage.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

TEST(PlatformEnvironment, ReplacementImagePathOnDiscAndHost) {
  // The disc form uses backslashes and ends in the file version ;1 that ISO 9660 names carry; the
  // host form uses slashes and is relative to the host's folder.
  EXPECT_EQ(qorInternal_BuildIopImagePath("\\DATA", true), "cdrom0:\\DATA\\IOP\\IOPRP280.IMG;1");
  EXPECT_EQ(qorInternal_BuildIopImagePath("/data", false), "host0:./data/IOP/IOPRP280.IMG");
  // An empty root adds nothing, so there is no doubled slash.
  EXPECT_EQ(qorInternal_BuildIopImagePath("", false), "host0:./IOP/IOPRP280.IMG");
}

// Builds a small disc with the replacement image, one module and an archive. The file count
// checked after a start-up has to match the three files added here.
std::vector<std::uint8_t> SampleDisc() {
  tsIsoImage iso;
  iso.AddFile("IOP/IOPRP280.IMG", std::vector<std::uint8_t>(100, 7));
  std::string module = tsModuleImage("sio2man.irx");  // read from the disc once the reader runs
  iso.AddFile("IOP/SIO2MAN.IRX", std::vector<std::uint8_t>(module.begin(), module.end()));
  iso.AddFile("GMD.ZIP", std::vector<std::uint8_t>(10, 0));
  return iso.Build();
}

TEST(PlatformEnvironment, StartsFromTheImageOnFinalMedia) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              tsDiscSystem disc;
              // Inserted before the start-up, which looks at the drive once it has rebooted the
              // processor.
              disc.Insert(SampleDisc());
              g_qorUseFinalMedia = true;
              ASSERT_TRUE(qorStartupPlatformEnvironment());
              EXPECT_TRUE(qorIsPlatformEnvironmentStarted());
              EXPECT_TRUE(g_qorUseFinalMedia);
              // No root folder is set in this test, so the image path starts directly with the IOP
              // folder.
              EXPECT_STREQ(platform::iop::LastRebootImage(), "cdrom0:\\IOP\\IOPRP280.IMG;1");
              EXPECT_EQ(platform::cdvd::MediaMode(), kCdMediaDvd);
              EXPECT_EQ(platform::cdvd::FsResetCount(), 1);
              EXPECT_TRUE(g_pkTwoPakkelEnabled);
              EXPECT_EQ(pkCDReader_GetFileCount(), 3);
              EXPECT_TRUE(osIRXManager_PS2Testing::IsModuleLoaded("TwoPakkel.irx"));
              EXPECT_TRUE(osIRXManager_PS2Testing::IsModuleLoaded("sio2man.irx"));
              EXPECT_EQ(platform::iop::ModuleStartCount("sio2man.irx"), 1);
              qorShutdownPlatformEnvironment();
              EXPECT_FALSE(osIRXManager_PS2Testing::IsStarted());
              // The flag tells that a start-up has taken place, not that the environment is still
              // running.
              EXPECT_TRUE(qorIsPlatformEnvironmentStarted()) << "the started flag stays set";
            }));
}

TEST(PlatformEnvironment, WithoutADiscFilesComeFromTheHost) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              tsDiscSystem disc;
              g_qorUseFinalMedia = true;  // as the systems start-up leaves it
              ASSERT_TRUE(qorStartupPlatformEnvironment());
              // With no disc found, the start-up itself clears the wish for final media, and the
              // files then come from the host.
              EXPECT_FALSE(g_qorUseFinalMedia);
              EXPECT_FALSE(g_pkTwoPakkelEnabled);
              // The path is built while the flag still asks for final media, so it names the disc
              // although none is inserted.
              EXPECT_STREQ(platform::iop::LastRebootImage(), "cdrom0:\\IOP\\IOPRP280.IMG;1")
                  << "the reboot comes before the disc is looked at";
              EXPECT_TRUE(osIRXManager_PS2Testing::IsModuleLoaded("sio2man.irx"));
            }));
}

TEST(PlatformEnvironment, DiscTypesChooseMediaAndMode) {
  struct Case {
    int type;
    int detectingPolls;
    bool driveReady;
    bool finalMedia;
    int mediaMode;
  };
  // The last two rows end alike: no disc and a drive that is not ready both mean host files in DVD
  // mode, even with a DVD in the drive. The polling counts differ so that the start-up also meets
  // a drive that is still detecting.
  const Case cases[] = {
      {kCdDiskTypeConsoleDvd, 3, true, true, kCdMediaDvd},      {kCdDiskTypeConsoleCd, 0, true, true, kCdMediaCd},
      {kCdDiskTypeEarlierConsoleCd, 1, true, true, kCdMediaCd}, {kCdDiskTypeNone, 0, true, false, kCdMediaDvd},
      {kCdDiskTypeConsoleDvd, 0, false, false, kCdMediaDvd},  // a drive that is not ready
  };
  for (const Case& c : cases) {
    EXPECT_EQ(0, testsupport::RunInChildProcess([&c] {
                tsDiscSystem disc;
                disc.Insert(SampleDisc());
                platform::cdvd::SetDiskTypeOverride(c.type, c.detectingPolls);
                platform::cdvd::SetDriveReady(c.driveReady);
                // Starts from the opposite of the expected value, so the check cannot pass unless
                // the start-up sets the flag.
                g_qorUseFinalMedia = !c.finalMedia;
                ASSERT_TRUE(qorStartupPlatformEnvironment());
                EXPECT_EQ(g_qorUseFinalMedia, c.finalMedia);
                EXPECT_EQ(platform::cdvd::MediaMode(), c.mediaMode);
                EXPECT_EQ(g_pkTwoPakkelEnabled, c.finalMedia);
              }))
        << "disc type " << c.type;
  }
}

// The sample disc the build makes: started from its image, the main archive reads back as the folder has it.
TEST(PlatformEnvironment, TheSampleDiscStartsFromItsImage) {
  std::string folder = platform::host::DataRoot();
  std::string image = folder + "/" + platform::host::kDataRootDiscImage;
  // The image comes from the build and may be absent, in which case the test is skipped rather
  // than failed.
  if (!std::filesystem::exists(image)) GTEST_SKIP() << "no sample disc at " << image;
  EXPECT_EQ(0, testsupport::RunInChildProcess([&] {
              tsResetPlatform();
              tsStartEngineHeap();
              ASSERT_TRUE(platform::host::InsertDisc());
              g_qorUseFinalMedia = true;
              // The game's files lie in the disc's folder GMD/, the root the game sets.
              pkDirectory::Instance().SetRoot("\\GMD\\");
              ASSERT_TRUE(qorStartupPlatformEnvironment());
              EXPECT_TRUE(g_qorUseFinalMedia);
              EXPECT_TRUE(g_pkTwoPakkelEnabled);
              pkFileRepCDVD* archive = new pkFileRepCDVD();
              ASSERT_TRUE(archive->Open("gmd.zip", "rb"));
              std::ifstream host(folder + "/GMD/gmd.zip", std::ios::binary);
              // The extra parentheses around the first iterator keep this from being parsed as a
              // function declaration.
              std::vector<char> expected((std::istreambuf_iterator<char>(host)), std::istreambuf_iterator<char>());
              // One byte more than the host file has. Read asks for the full buffer and must still
              // return the host file's size, so an archive that is too long on the disc is
              // noticed.
              std::vector<char> got(expected.size() + 1);
              EXPECT_EQ(archive->Read(got.data(), 1, static_cast<int>(got.size())), static_cast<int>(expected.size()));
              // Drops the spare byte, so that both vectors have the same length for the
              // comparison.
              got.pop_back();
              EXPECT_EQ(got, expected);
              delete archive;
              int sector = 0, size = 0;
              // Finds the image under the root folder through the disc's directory, which the
              // start-up has read.
              EXPECT_TRUE(pkCDReader_SearchFile("cdrom0:\\GMD\\IOP\\IOPRP280.IMG;1", &sector, &size));
              // The directory is a single shared object, so its root is put back before the
              // shutdown.
              pkDirectory::Instance().Reset();
              qorShutdownPlatformEnvironment();
            }));
}

TEST(PlatformEnvironmentDeathTest, MisuseAndDeadHardwareAreFatal) {
  // The first start succeeds without a disc, as an earlier test shows, so the exit comes from the
  // second.
  EXPECT_EXIT(
      {
        tsDiscSystem disc;
        qorStartupPlatformEnvironment();
        qorStartupPlatformEnvironment();
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
  // A shutdown needs a start-up before it; this one runs in a fresh child where none has happened.
  EXPECT_EXIT(qorShutdownPlatformEnvironment(), ::testing::ExitedWithCode(1), "Generic fatal error");
  EXPECT_EXIT(
      {
        tsDiscSystem disc;
        platform::cdvd::SetDiskTypeOverride(0x20, 0);  // no disc type the program knows
        qorStartupPlatformEnvironment();
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
  // The processor never answers, so the start-up has to stop with the fatal error instead of
  // waiting for ever.
  EXPECT_EXIT(
      {
        tsDiscSystem disc;
        platform::iop::SetIopResponding(false);  // the reboot never succeeds
        qorStartupPlatformEnvironment();
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
