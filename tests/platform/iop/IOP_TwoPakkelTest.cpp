/*
 * Checks the disc-reading module from end to end: a read command goes to the IOP, sectors of a
 * disc image held in memory arrive in EE memory, and a completion command returns with a status. A
 * test calls Start to load the module, Post to send a request and Drain to run all pending events,
 * during which OnComplete and OnVersion fill the fixture's replies. Start has to come before Post,
 * and most tests Drain in between to get the version announcement out of the way.
 */
#include "platform/iop/IOP_TwoPakkel.h"

#include "platform/cdvd/CD_Image.h"
#include "platform/cdvd/CD_Image_Testing.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifCommand.h"
#include "platform/iop/IOP_SifDma.h"
#include "platform/iop/IOP_TwoPakkel_Testing.h"
#include "tests/support/TS_IsoImage.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::iop::kTwoPakkelTag;

// Entry i of requests and statuses comes from the same completion. A version of -1 means that no
// announcement has arrived.
struct Replies {
  std::vector<std::uint32_t> requests;
  std::vector<std::int32_t> statuses;
  int major = -1;
  int minor = -1;
};

void OnComplete(void* packet, void* data) {
  auto* replies = static_cast<Replies*>(data);
  const auto* bytes = static_cast<const std::uint8_t*>(packet);
  std::uint32_t tag, request;
  std::int32_t status;
  // The tag sits at byte 12, word 3 of the packet, the same place where Post writes it. The
  // request value that Post sent comes back at byte 16, so a reply can be matched to its read.
  std::memcpy(&tag, bytes + 12, 4);
  std::memcpy(&request, bytes + 16, 4);
  std::memcpy(&status, bytes + 20, 4);
  EXPECT_EQ(tag, kTwoPakkelTag);
  replies->requests.push_back(request);
  replies->statuses.push_back(status);
}

void OnVersion(void* packet, void* data) {
  auto* replies = static_cast<Replies*>(data);
  const auto* bytes = static_cast<const std::uint8_t*>(packet);
  // The minor number comes first in the packet.
  replies->minor = bytes[16];
  replies->major = bytes[17];
}

class TwoPakkel : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    // Both handlers have to be in place before the module starts: it announces itself with command
    // 1, and delivering a command that has no handler ends the process.
    sceSifSetCmdBuffer(table, 4);
    sceSifAddCmdHandler(0, OnComplete, &replies);
    sceSifAddCmdHandler(1, OnVersion, &replies);
    ee = static_cast<std::uint8_t*>(platform::ee::AllocateLow(1 << 20));
    // Forty sectors of 2048 bytes, so 39 is the last one that exists.
    image = tsIsoImage::Pattern(40 * 2048, 5);
    platform::cdvd::InsertImageFromMemory(image.data(), image.size());
  }
  // Runs while image still exists. One test has already emptied the drive itself by then, so
  // ejecting twice has to be accepted.
  void TearDown() override { platform::cdvd::EjectImage(); }

  void Start() {
    std::uint32_t at = sceSifAllocSysMemory(kSifAllocHigh, 64, 0);
    // 23 bytes are the text with its newline, which the loader needs, but without the terminating
    // zero.
    std::memcpy(platform::iop::IopMemory(at, 32), "host-irx TwoPakkel.irx\n", 23);
    int result = -1;
    ASSERT_GT(sceSifLoadStartModuleBuffer(at, 0, nullptr, &result), 0);
  }

  // Sends one read command from its own packet buffer; returns the transfer id.
  unsigned Post(int slot, std::uint32_t sector, std::uint32_t count, std::uint8_t* buffer, std::uint32_t request) {
    // The IOP reads a packet when its transfer ends, so a packet still on its way must not be
    // overwritten. Slots of 64 bytes keep them apart, and the last 0x10000 bytes of the block have
    // room for 1024.
    auto* packet = reinterpret_cast<std::uint32_t*>(ee + 0xF0000 + slot * 64);
    std::memset(packet, 0, 32);
    packet[3] = kTwoPakkelTag;
    packet[4] = sector;
    packet[5] = count;
    packet[6] = platform::ee::BusAddress(buffer);
    packet[7] = request;
    return sceSifSendCmd(0, packet, 32, nullptr, 0, 0);
  }

  // Loops until nothing is pending, because one Idle may leave events queued and a delivered event
  // can lead to new ones.
  void Drain() {
    while (platform::ee::PendingEvents() > 0) platform::ee::Idle();
  }

  SifCommandHandlerEntry table[4] = {};
  Replies replies;
  std::uint8_t* ee = nullptr;
  std::vector<std::uint8_t> image;
};

TEST_F(TwoPakkel, AnnouncesItsVersionWhileStarting) {
  Start();
  EXPECT_EQ(replies.major, -1) << "the announcement arrives at a poll point";
  Drain();
  EXPECT_EQ(replies.major, 1);
  EXPECT_EQ(replies.minor, 3);
}

TEST_F(TwoPakkel, ReadsSectorsIntoEEMemoryAndCompletesEachRequestInOrder) {
  Start();
  Drain();
  Post(0, 3, 2, ee, 0x1000);
  Post(1, 10, 1, ee + 8192, 0x2000);
  Drain();
  EXPECT_EQ(replies.requests, (std::vector<std::uint32_t>{0x1000, 0x2000}));
  EXPECT_EQ(replies.statuses, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(std::memcmp(ee, image.data() + 3 * 2048, 2 * 2048), 0);
  EXPECT_EQ(std::memcmp(ee + 8192, image.data() + 10 * 2048, 2048), 0);
  platform::iop::TwoPakkelRead last{};
  // Index 0 is the most recent read, here the one of sector 10.
  ASSERT_TRUE(platform::iop::TwoPakkelRecentRead(0, &last));
  EXPECT_EQ(last.sector, 10u);
  EXPECT_EQ(last.count, 1u);
  EXPECT_EQ(platform::iop::TwoPakkelReadCount(), 2);
}

TEST_F(TwoPakkel, ReadsTakeDriveTimeSoRequestsStayPending) {
  Start();
  Drain();
  // Each round waits for the packet to arrive, not for its sector, so nine reads pile up in the
  // module.
  for (int i = 0; i < 9; ++i) {
    unsigned id = Post(i, static_cast<std::uint32_t>(i), 1, ee + i * 2048, 0x100u + static_cast<std::uint32_t>(i));
    while (sceSifDmaStat(id) >= 0) {
    }
  }
  EXPECT_TRUE(replies.requests.empty()) << "nine packets arrive long before the first sector is read";
  Drain();
  EXPECT_EQ(replies.requests.size(), 9u);
}

TEST_F(TwoPakkel, SectorsPastTheImageOrAnEmptyDriveFail) {
  Start();
  Drain();
  std::memset(ee, 0xEE, 4096);
  Post(0, 39, 2, ee, 1);  // the second sector lies past the end
  Drain();
  platform::cdvd::EjectImage();
  Post(1, 0, 1, ee, 2);
  Drain();
  EXPECT_EQ(replies.statuses,
            (std::vector<std::int32_t>{platform::iop::kTwoPakkelReadFailed, platform::iop::kTwoPakkelReadFailed}));
  // Sector 39 could be read, yet ee[0] is unchanged: a request that fails in part delivers none of
  // its sectors.
  EXPECT_EQ(ee[0], 0xEE) << "a failed read writes nothing";
}

TEST_F(TwoPakkel, RebootDropsReadsStillQueued) {
  Start();
  Drain();
  unsigned id = Post(0, 0, 1, ee, 1);
  // The packet has reached the module before the reboot, so what gets dropped is a queued read and
  // not a transfer.
  while (sceSifDmaStat(id) >= 0) {
  }
  sceSifRebootIop("cdrom0:\\IOP\\IOPRP280.IMG;1");
  Drain();
  EXPECT_TRUE(replies.requests.empty());
}

using TwoPakkelDeathTest = TwoPakkel;

TEST_F(TwoPakkelDeathTest, MisalignedDestinationOrMissingTagIsAPlatformFailure) {
  Start();
  Drain();
  EXPECT_EXIT(
      {
        Post(0, 0, 1, ee + 32, 1);
        Drain();
      },
      ::testing::ExitedWithCode(1), "not a 64-byte aligned EE address");
  // The tag is cleared after Post has returned. That still takes effect, because the packet in
  // slot 0 is read when its transfer ends.
  EXPECT_EXIT(
      {
        unsigned id = Post(0, 0, 1, ee, 1);
        reinterpret_cast<std::uint32_t*>(ee + 0xF0000)[3] = 0;
        while (sceSifDmaStat(id) >= 0) {
        }
      },
      ::testing::ExitedWithCode(1), "without its tag");
}

}  // namespace
