/*
 * Checks how the disc reader starts and how its read requests live and end, against an emulated
 * IOP module. On final media the start loads the module, checks its version and builds the file
 * database; off final media the reader stays disabled. A posted request is pending until the
 * module's reply arrives, and then carries a status that the wait turns into true or false. Misuse
 * and broken replies end the process, and the reader's state is process-wide, so the cases run in
 * child processes.
 */
#include "files/PK_CDVDReader.h"

#include "files/PK_CDVDDirectory.h"
#include "files/PK_File.h"
#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_SifCommand.h"
#include "platform/iop/IOP_TwoPakkel.h"
#include "platform/iop/IOP_TwoPakkel_Testing.h"
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscSystem.h"
#include "tests/support/TS_IsoImage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<std::uint8_t> SmallDisc() {
  tsIsoImage iso;
  iso.AddFile("FILE.TXT", tsIsoImage::Pattern(5000, 1));
  iso.AddFile("IOP/SIO2MAN.IRX", std::vector<std::uint8_t>(64, 1));
  return iso.Build();
}

// Requests live in engine memory: their addresses travel to the IOP in 32-bit fields.
pkCDReadRequest* NewRequest(int sector, int count) {
  auto* request = static_cast<pkCDReadRequest*>(tsAllocateLow(sizeof(pkCDReadRequest) + 64));
  std::memset(request, 0, sizeof *request);
  request->sector = sector;
  request->sectorCount = count;
  void* buffer = tsAllocateLow(static_cast<std::size_t>(count) * pkCDSectorSize + 64);
  // Rounds the address up to the next multiple of 64; 0x1010, for example, becomes 0x1040. The
  // shift is at most 63 bytes, which the 64 spare bytes in the allocation cover. The original
  // pointer is not kept, so the buffer lasts as long as the child.
  request->buffer = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(buffer) + 63) & ~std::uintptr_t{63});
  return request;
}

TEST(CDVDReader, StartsOnFinalMediaWithModuleVersionOnePointThree) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              tsDiscSystem disc;
              disc.Insert(SmallDisc());
              disc.StartReader(true);
              int major = 0, minor = 0;
              pkCDReader_GetModuleVersion(major, minor);
              EXPECT_EQ(major, 1);
              EXPECT_EQ(minor, 3);
              EXPECT_TRUE(g_pkTwoPakkelEnabled);
              EXPECT_GT(pkCDReader_GetDirectoryCount(), 0);
              EXPECT_EQ(platform::iop::ModuleStartCount("TwoPakkel.irx"), 1);
            }));
}

TEST(CDVDReader, OffFinalMediaTheReaderStaysDisabled) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              tsDiscSystem disc;
              disc.StartReader(false);
              EXPECT_FALSE(g_pkTwoPakkelEnabled);
              EXPECT_EQ(pkCDReader_GetDirectoryCount(), 0);
              int sector = 0, size = 0;
              EXPECT_FALSE(pkCDReader_SearchFile("cdrom0:\\FILE.TXT", &sector, &size));
            }));
}

TEST(CDVDReaderDeathTest, AnyModuleVersionButOnePointThreeIsFatal) {
  // The neighbours of 1.3 on both sides, the right minor number under a wrong major one, and
  // zeros: both numbers have to match exactly, and a newer module is refused like an older one.
  const int versions[][2] = {{1, 2}, {1, 4}, {2, 3}, {0, 0}};
  for (const auto& version : versions) {
    EXPECT_EXIT(
        {
          tsDiscSystem disc;
          disc.Insert(SmallDisc());
          platform::iop::SetTwoPakkelVersion(version[0], version[1]);
          disc.StartReader(true);
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), "Generic fatal error")
        << version[0] << "." << version[1];
  }
}

TEST(CDVDReader, ANinthPendingRequestIsNotSent) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              tsDiscSystem disc;
              std::vector<std::uint8_t> image = SmallDisc();
              disc.Insert(image);
              disc.StartReader(true);
              pkCDReadRequest* requests[9];
              for (int i = 0; i < 9; ++i) requests[i] = NewRequest(i + 16, 1);
              // Eight requests fill the queue. They are posted before any wait, so all eight are
              // still pending when the ninth arrives.
              for (int i = 0; i < 8; ++i) {
                EXPECT_TRUE(pkCDReader_PostRequest(requests[i])) << i;
                EXPECT_EQ(requests[i]->status, pkCDReadStatus_Pending);
              }
              EXPECT_EQ(pkCDReader_GetRequestsPending(), 8);
              EXPECT_FALSE(pkCDReader_PostRequest(requests[8]));
              EXPECT_EQ(requests[8]->status, pkCDReadStatus_NotSent);
              // Complete means no longer pending, not successful: a refused request counts as
              // complete too, so a caller has to look at the status as well.
              EXPECT_TRUE(pkCDReader_IsRequestComplete(requests[8]));
              for (int i = 0; i < 8; ++i) {
                EXPECT_TRUE(pkCDReader_WaitUntilRequestIsComplete(requests[i]));
                EXPECT_EQ(std::memcmp(requests[i]->buffer, image.data() + (i + 16) * pkCDSectorSize, pkCDSectorSize),
                          0);
              }
              EXPECT_EQ(pkCDReader_GetRequestsPending(), 0);
              EXPECT_TRUE(pkCDReader_PostRequest(requests[8])) << "room again once the others completed";
              EXPECT_TRUE(pkCDReader_WaitUntilRequestIsComplete(requests[8]));
            }));
}

TEST(CDVDReader, AFailedSectorReadCompletesWithTheModulesStatus) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              tsDiscSystem disc;
              std::vector<std::uint8_t> image = SmallDisc();
              disc.Insert(image);
              disc.StartReader(true);
              // Sectors count from 0, so the image's length in sectors is the number of the first
              // sector behind its end.
              pkCDReadRequest* request = NewRequest(static_cast<int>(image.size() / pkCDSectorSize), 1);
              ASSERT_TRUE(pkCDReader_PostRequest(request));
              // The post itself succeeds, because the reader does not check the sector against the
              // disc; the failure is known only once the module has replied.
              EXPECT_FALSE(pkCDReader_IsRequestComplete(request));
              EXPECT_FALSE(pkCDReader_WaitUntilRequestIsComplete(request));
              EXPECT_EQ(request->status, platform::iop::kTwoPakkelReadFailed);
              EXPECT_EQ(pkCDReader_GetRequestsPending(), 0);
            }));
}

TEST(CDVDReaderDeathTest, MisuseAndBrokenRepliesAreFatal) {
  // A post before the reader is enabled.
  EXPECT_EXIT(
      {
        tsDiscSystem disc;
        disc.StartReader(false);
        pkCDReader_PostRequest(NewRequest(16, 1));
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
  // A completion without the protocol's tag.
  EXPECT_EXIT(
      {
        tsDiscSystem disc;
        disc.Insert(SmallDisc());
        disc.StartReader(true);
        struct {
          SifCommandHeader header;
          std::uint32_t request;
          std::int32_t status;
        } reply{};
        platform::iop::SendCommandToEE(0, &reply, sizeof reply);
        for (int i = 0; i < 10; ++i) platform::ee::Idle();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
  // A request the IOP never answers: the wait gives up instead of spinning for ever.
  EXPECT_EXIT(
      {
        tsDiscSystem disc;
        disc.Insert(SmallDisc());
        disc.StartReader(true);
        pkCDReadRequest* request = NewRequest(16, 1);
        pkCDReader_PostRequest(request);
        platform::ee::Idle();                             // the packet reaches the module
        sceSifRebootIop("cdrom0:\\IOP\\IOPRP280.IMG;1");  // the module and its queue are gone
        pkCDReader_WaitUntilRequestIsComplete(request);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
