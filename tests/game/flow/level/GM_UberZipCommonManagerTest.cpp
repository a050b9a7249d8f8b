/*
 * Drives the manager's life cycle with a temporary disc folder: borrow the display-list memory,
 * read the zip into it, open members by name, hand the memory back. The second loan holds an arena
 * at its front and the archives' room behind it; Partition, Loan and Room work out the sizes the
 * tests expect of them. Much of the state checked lives in globals and in the manager's single
 * instance, so the fixture resets it around each test. Lending needs a running device, so a test
 * that expects a loan calls Start before StealDMABuffers.
 */
#include "game/flow/level/GM_UberZipCommonManager.h"

#include "files/PK_EmbeddedZipArchive.h"
#include "files/PK_File.h"
#include "files/PK_ZipArchive.h"
#include "foundation/support/QOR_MemoryAlignedBlock.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "platform/ee/EE_Poll.h"
#include "tests/support/TS_RenderDeviceState.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_ZipWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Manager = uberZipCommonManager;

constexpr char kMember[] = "Loading/Tunnel.txt";

// Without a set partition size the fallback is two stolen buffers in bytes: their length is
// counted in 4-byte words, hence 8. Loan halves the result, so with the fallback it starts from
// exactly one buffer.
int Partition() {
  const int partition = qorMemoryManager::GetPartitionSize(qorMemoryManager::MemoryType_Partition1);
  return partition > 0 ? partition : gxPS2Internal_sizeofStolenDMABuffer() * 8;
}
int Loan() {
  return Partition() / 2 - Manager::c_keptBytes;
}
// On a small partition this could come out at zero or below, so the first test asserts that it is
// positive before relying on it.
int Room() {
  return Loan() - Manager::c_arenaBytes;
}

// A zip of exactly `bytes` bytes holding one stored member.
std::string ZipOfSize(int bytes) {
  // The zip with an empty member gives the fixed overhead. A stored member is not compressed, so
  // each content byte adds one byte to the file: with an overhead of 130, a 1000-byte zip takes
  // 870 bytes of 'z'. The size asked for must not be below the overhead, or the length turns
  // negative.
  const std::string empty = ts::ZipWriter().Add(kMember, "", ts::ZipWriter::kStored).Build();
  const int data = bytes - static_cast<int>(empty.size());
  std::string content(static_cast<std::size_t>(data), 'z');
  return ts::ZipWriter().Add(kMember, content, ts::ZipWriter::kStored).Build();
}

std::string ReadMember(const char* name) {
  pkFile file;
  if (!file.Open(name, "rb")) return "<none>";
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  file.Read(bytes.data(), 1, static_cast<int>(bytes.size()));
  return bytes;
}

class UberZipCommonManager : public ::testing::Test {
 protected:
  // The device is not started here, since two tests need the manager without a normally lending
  // one.
  void SetUp() override {
    tsResetRenderDeviceState();
    g_gxPS2_easyDualFieldEnabled = false;
    Manager::Startup();
  }
  // The order matters: the loan goes back while the device that lent it still exists, then the
  // manager goes, then the device. Restoring without a loan does nothing, so this also suits tests
  // that borrowed nothing.
  void TearDown() override {
    Manager::RestoreDMABuffers();
    Manager::Shutdown();
    device.reset();
    g_gxPS2_easyDualFieldEnabled = true;
    tsResetRenderDeviceState();
  }
  void Start() {
    device = std::make_unique<gxRenderDevicePS2>();
    device->Startup();
  }

  tsTempDataRoot disc;
  std::unique_ptr<gxRenderDevicePS2> device;
};

TEST_F(UberZipCommonManager, ASecondStealBorrowsOnceAndTheArchivesGetTheLoanLessTheArena) {
  Start();
  ASSERT_GT(Room(), 0);
  Manager::StealDMABuffers();
  ASSERT_TRUE(Manager::IsBorrowed());
  void* lent = g_stolenDMABuffer2Memory;
  ASSERT_NE(lent, nullptr);
  ASSERT_NE(g_stolenDMABufferMemory, nullptr);
  const auto& buffers = Manager::GetInstance()->GetBuffers();
  ASSERT_EQ(buffers.size(), 1u);
  // The arena takes the first bytes of the loan, so the archives' room starts right behind it.
  EXPECT_EQ(buffers[0].start, static_cast<std::uint8_t*>(lent) + Manager::c_arenaBytes);
  EXPECT_EQ(buffers[0].size, Room()) << "the loan less the 262,144-byte arena";
  EXPECT_EQ(Manager::GetInstance()->GetArchives().size(), 1u);
  EXPECT_EQ(Manager::GetInstance()->GetArchives()[0], nullptr);

  Manager::StealDMABuffers();
  EXPECT_EQ(g_stolenDMABuffer2Memory, lent) << "no second loan";
  EXPECT_EQ(Manager::GetInstance()->GetBuffers().size(), 1u);
  EXPECT_EQ(Manager::GetInstance()->GetArchives().size(), 1u);

  // The device keeps lending through the loading screen's frames.
  for (int i = 0; i < 4; ++i) {
    // A loading screen draws while the memory is lent, so passing frames must not make the device
    // take it back.
    device->BeginFrame();
    device->EndFrame();
  }
  EXPECT_EQ(g_stolenDMABuffer2Memory, lent);
}

TEST_F(UberZipCommonManager, RestoringGivesTheMemoryBackAndWithoutALoanDoesNothing) {
  Start();
  // Lending shortens the draw list. The length is noted before the loan so that the end of the
  // test can show it has come back in full.
  const int words = g_drawListSizeInWords;
  Manager::RestoreDMABuffers();
  EXPECT_FALSE(Manager::IsBorrowed());
  EXPECT_EQ(g_dmaBufferMemoryToSteal, 0) << "nothing asked of the device";
  Manager::StealDMABuffers();
  EXPECT_LT(g_drawListSizeInWords, words);
  Manager::RestoreDMABuffers();
  EXPECT_FALSE(Manager::IsBorrowed());
  EXPECT_EQ(g_stolenDMABufferMemory, nullptr);
  EXPECT_EQ(g_stolenDMABuffer2Memory, nullptr);
  EXPECT_EQ(g_drawListSizeInWords, words);
  EXPECT_TRUE(Manager::GetInstance()->GetBuffers().empty());
  // A later loading screen borrows again.
  Manager::StealDMABuffers();
  EXPECT_TRUE(Manager::IsBorrowed());
  EXPECT_NE(g_stolenDMABuffer2Memory, nullptr);
}

// Start is left out on purpose. The archive does lie on the disc, so the failed member read shows
// that it is not opened without borrowed memory, and that the steal returns instead of waiting.
TEST_F(UberZipCommonManager, WithoutARunningDeviceNothingIsBorrowedAndLoadingFallsBackToTheDisc) {
  disc.Write(Manager::c_archiveName, ts::ZipWriter().Add(kMember, "tunnel").Build());
  Manager::StealDMABuffers();
  EXPECT_FALSE(Manager::IsBorrowed());
  Manager::LoadMemoryZips();
  EXPECT_FALSE(Manager::IsZipLoaded());
  EXPECT_EQ(ReadMember(kMember), "<none>");
}

TEST_F(UberZipCommonManager, TheArchiveIsReadIntoTheLoanAndServesItsMembersUntilTheMemoryGoesBack) {
  Start();
  disc.Write(Manager::c_archiveName, ts::ZipWriter()
                                         .Add(kMember, "warp tunnel", ts::ZipWriter::kDeflated)
                                         .Add("Loading/Stored.bin", std::string(300, 's'))
                                         .Build());
  Manager::StealDMABuffers();
  Manager::LoadMemoryZips();
  ASSERT_TRUE(Manager::IsZipLoaded());
  pkxEmbeddedZipArchive* archive = Manager::GetInstance()->GetArchives()[0];
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->GetArchive().GetMemberCount(), 2);
  EXPECT_EQ(ReadMember(kMember), "warp tunnel");
  EXPECT_EQ(ReadMember("Loading/Stored.bin"), std::string(300, 's'));
  // The file's bytes lie at the start of the archives' room, which shrinks by them.
  const auto& buffer = Manager::GetInstance()->GetBuffers()[0];
  const std::uint8_t* lent = static_cast<const std::uint8_t*>(g_stolenDMABuffer2Memory);
  // The file's size is read off how far the start of the room moved. A 1000-byte archive moves it
  // by 1000 and leaves Room() - 1000 bytes, so start plus size still ends at the same address.
  const int size = static_cast<int>(buffer.start - (lent + Manager::c_arenaBytes));
  EXPECT_GT(size, 0);
  EXPECT_EQ(buffer.size, Room() - size);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(lent + Manager::c_arenaBytes), 2), "PK");

  // Loaded once until the memory goes back.
  Manager::LoadMemoryZips();
  EXPECT_EQ(Manager::GetInstance()->GetArchives()[0], archive);
  EXPECT_EQ(Manager::GetInstance()->GetBuffers()[0].size, Room() - size);

  Manager::RestoreDMABuffers();
  EXPECT_FALSE(Manager::IsZipLoaded());
  EXPECT_EQ(ReadMember(kMember), "<none>") << "the archive went with the memory";
}

TEST_F(UberZipCommonManager, AFileAsLargeAsTheRoomIsSkippedAndNothingIsWrittenPastTheLoan) {
  Start();
  Manager::StealDMABuffers();
  ASSERT_TRUE(Manager::IsBorrowed());
  const int room = Room();
  std::uint8_t* roomStart = Manager::GetInstance()->GetBuffers()[0].start;
  struct Case {
    int bytes;
    bool loaded;
  };
  // The loading case has to come last, because once an archive is loaded another load does
  // nothing. The limit is strict: a file of exactly the room's size is skipped, one byte less is
  // read.
  for (const Case& c : {Case{room + 4096, false}, Case{room, false}, Case{room - 1, true}}) {
    SCOPED_TRACE(c.bytes);
    // The pattern is laid again for each case, so an untouched first byte shows that a skipped
    // file was not read.
    std::memset(roomStart, 0xA5, static_cast<std::size_t>(room));
    disc.Write(Manager::c_archiveName, ZipOfSize(c.bytes));
    Manager::LoadMemoryZips();
    EXPECT_EQ(Manager::IsZipLoaded(), c.loaded);
    if (c.loaded) {
      // Taking the empty zip's size off the file's size leaves the number of 'z' bytes the member
      // must return.
      const std::size_t overhead = ts::ZipWriter().Add(kMember, "").Build().size();
      EXPECT_EQ(ReadMember(kMember), std::string(static_cast<std::size_t>(c.bytes) - overhead, 'z'));
    } else {
      EXPECT_EQ(roomStart[0], 0xA5) << "the file was not read";
      EXPECT_EQ(Manager::GetInstance()->GetArchives()[0], nullptr);
    }
  }
}

TEST_F(UberZipCommonManager, AlignedZeroMemoryComesFromTheTopOfTheFirstLoanOrFromTheGivenBlock) {
  // Without a loan: always the block.
  {
    qorMemoryAlignedBlock block;
    void* memory = Manager::GetAlignedZeroMemory(block, 1);
    EXPECT_EQ(memory, block.GetAlignedMemory());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 64, 0u);
    EXPECT_EQ(*static_cast<std::uint8_t*>(memory), 0);
  }
  Start();
  Manager::StealDMABuffers();
  ASSERT_NE(g_stolenDMABufferMemory, nullptr);
  auto* first = static_cast<std::uint8_t*>(g_stolenDMABufferMemory);
  const int blockBytes = gxPS2Internal_sizeofStolenDMABuffer() * 4;
  // The top 256 bytes are what the three cases will hand out; filling them with ones makes sure
  // the zeros found later were written by the call.
  std::memset(first + blockBytes - 256, 0xFF, 256);
  struct Case {
    int size;
    int usageAfter;
  };
  // Usage carries over from case to case, and sizes round up to 64: 1 takes 64, 64 takes another
  // 64 to reach 128, and 65 takes 128 to reach 256. Memory is handed out downwards, so each result
  // lies at the loan's end less the usage so far.
  for (const Case& c : {Case{1, 64}, Case{64, 128}, Case{65, 256}}) {
    SCOPED_TRACE(c.size);
    qorMemoryAlignedBlock block;
    auto* memory = static_cast<std::uint8_t*>(Manager::GetAlignedZeroMemory(block, c.size));
    EXPECT_EQ(block.GetAlignedMemory(), nullptr) << "the block is not used";
    EXPECT_EQ(g_stolenDMABufferMemoryUsage, c.usageAfter);
    EXPECT_EQ(memory, first + blockBytes - c.usageAfter);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 64, 0u);
    for (int i = 0; i < c.size; ++i) ASSERT_EQ(memory[i], 0) << i;
  }
  // A request larger than the room above the movie frames falls back to the block.
  qorMemoryAlignedBlock block;
  // The movie frames keep the low part of the first loan. One byte more than what is left above
  // them must go to the block, and the failed request must leave the usage at 256.
  const int room =
      (gxPS2Internal_sizeofStolenDMABuffer() - Manager::c_movieFrameWords) * 4 - g_stolenDMABufferMemoryUsage;
  void* memory = Manager::GetAlignedZeroMemory(block, room + 1);
  EXPECT_EQ(memory, block.GetAlignedMemory());
  EXPECT_EQ(g_stolenDMABufferMemoryUsage, 256);
}

TEST_F(UberZipCommonManager, TheArenaRunningOutIsFatal) {
  Start();
  Manager::StealDMABuffers();
  ASSERT_NE(Manager::AllocateMemory(100), nullptr);
  // The 100 bytes already taken mean that a request for the whole arena cannot fit. The exit
  // happens in the death test's child process, so the loan here stays intact for TearDown.
  EXPECT_EXIT(Manager::AllocateMemory(Manager::c_arenaBytes), ::testing::ExitedWithCode(1),
              "arena has no room for 262144 bytes");
}

// A device whose frames pass a refresh each but never lend.
class NeverLendingDevice : public gxRenderDevicePS2 {
 public:
  void BeginFrame() override {}
  // The event's callback is empty, so only its time matters: it gives the wait something to pass
  // the time with while no memory is lent.
  void EndFrame() override {
    platform::ee::ScheduleEvent(
        20000000, [](void*, const void*, std::size_t) {}, nullptr);
  }
};

// The device is built inside the death test, so it lives only in the child process that exits. The
// steal would otherwise wait for ever on a device that does not lend.
TEST_F(UberZipCommonManager, AWaitForTheLoanEndsFatallyAfterThreeSecondsNamingIt) {
  EXPECT_EXIT(
      {
        NeverLendingDevice never;
        never.Startup();
        Manager::StealDMABuffers();
      },
      ::testing::ExitedWithCode(1), "still waiting for the device to lend its display-list memory after 3.0 s");
}

}  // namespace
