/*
 * Checks the traffic between EE and IOP in both directions: DMA transfers into IOP memory, command
 * packets sent by such transfers, and commands that come back to handlers on the EE. Issuing a
 * transfer or command moves nothing yet; the work happens at poll points, such as sceSifDmaStat or
 * platform::ee::Idle. The tests therefore look at memory or at a recorder before polling and again
 * afterwards. Recorders copy what they are handed, so a test can examine it later.
 */
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifCommand.h"
#include "platform/iop/IOP_SifDma.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class Sif : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    ee = static_cast<std::uint8_t*>(platform::ee::AllocateLow(1 << 20));
  }
  std::uint8_t* ee = nullptr;
};

TEST_F(Sif, DmaCopiesIntoIopMemoryWhenTheTransferEnds) {
  std::uint32_t destination = sceSifAllocSysMemory(kSifAllocLow, 4096, 0);
  std::memset(platform::iop::IopMemory(destination, 4096), 0, 4096);  // an earlier test may have left bytes
  // Byte 1 of this pattern is 7, so reading 0 there proves that nothing has been copied yet. Byte
  // 0 would be 0 either way.
  for (int i = 0; i < 4096; ++i) ee[i] = static_cast<std::uint8_t>(i * 7);
  SifDmaTransfer transfer{platform::ee::BusAddress(ee), destination, 4096, 0};
  unsigned id = sceSifSetDma(&transfer, 1);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(platform::iop::IopMemory(destination, 1)[1], 0) << "nothing moves before a poll point";
  ee[1] = 99;  // the copy is made when the transfer ends
  // A negative status means the transfer has ended. Asking is itself a poll point, and here one
  // question is enough to finish the copy.
  EXPECT_LT(sceSifDmaStat(id), 0);
  EXPECT_EQ(std::memcmp(platform::iop::IopMemory(destination, 4096), ee, 4096), 0);
  EXPECT_EQ(platform::iop::IopMemory(destination, 2)[1], 99);
}

TEST_F(Sif, TransfersEndOneAfterAnotherInOrder) {
  std::uint32_t destination = sceSifAllocSysMemory(kSifAllocLow, 0x40000, 0);
  std::memset(platform::iop::IopMemory(destination, 0x40000), 0, 0x40000);
  std::memset(ee, 0x11, 0x20000);
  SifDmaTransfer big{platform::ee::BusAddress(ee), destination, 0x20000, 0};
  SifDmaTransfer small{platform::ee::BusAddress(ee), destination + 0x20000, 16, 0};
  unsigned first = sceSifSetDma(&big, 1);
  unsigned second = sceSifSetDma(&small, 1);
  EXPECT_GT(second, first);
  // One Idle ends the big transfer and leaves the small one waiting; the status query further down
  // then finishes that one.
  platform::ee::Idle();
  EXPECT_EQ(platform::iop::IopMemory(destination, 1)[0], 0x11);
  EXPECT_EQ(platform::iop::IopMemory(destination + 0x20000, 1)[0], 0) << "the small one waits for the big one";
  EXPECT_EQ(sceSifDmaStat(second), -1);
  EXPECT_EQ(sceSifDmaStat(first), -1);
  EXPECT_EQ(sceSifDmaStat(0), -1) << "an id never issued has nothing to wait for";
}

// Holds the bytes of the latest packet alone, while calls counts all of them.
struct IopSeen {
  std::vector<std::uint8_t> packet;
  int calls = 0;
};

void RecordIopPacket(const void* packet, int size, void* data) {
  auto* seen = static_cast<IopSeen*>(data);
  const auto* bytes = static_cast<const std::uint8_t*>(packet);
  seen->packet.assign(bytes, bytes + size);
  ++seen->calls;
}

TEST_F(Sif, CommandToTheIopIsReadWhenItsTransferEnds) {
  IopSeen seen;
  platform::iop::AddIopCommandHandler(5, RecordIopPacket, &seen);
  std::uint32_t extraAt = sceSifAllocSysMemory(kSifAllocLow, 64, 0);
  auto* packet = reinterpret_cast<SifCommandHeader*>(ee + 4096);
  std::memset(packet, 0, 32);
  packet->option = 0xABCD;
  // Seven bytes include the terminating zero, so the copy in IOP memory can be compared as a
  // string.
  std::memcpy(ee + 8192, "extra!", 7);
  unsigned id = sceSifSendCmd(5, packet, 32, ee + 8192, extraAt, 16);
  // The send fills in the header: packet size in the low 8 bits, size of the extra data above
  // them. Here that is 32 + 16 * 256 = 4128.
  EXPECT_EQ(packet->sizes, 32u | (16u << 8));
  EXPECT_EQ(packet->destination, extraAt);
  EXPECT_EQ(packet->command, 5u);
  ee[4096 + 20] = 0x5A;  // still the EE's buffer until the transfer ends
  EXPECT_EQ(seen.calls, 0);
  while (sceSifDmaStat(id) >= 0) {
  }
  ASSERT_EQ(seen.calls, 1);
  ASSERT_EQ(seen.packet.size(), 32u);
  EXPECT_EQ(seen.packet[20], 0x5A);
  EXPECT_EQ(reinterpret_cast<const SifCommandHeader*>(seen.packet.data())->option, 0xABCDu);
  EXPECT_STREQ(reinterpret_cast<const char*>(platform::iop::IopMemory(extraAt, 7)), "extra!");
}

struct EESeen {
  std::vector<std::uint32_t> commands;
  std::vector<std::uint32_t> words;
};

// Keeps the command number and the first word after the 16-byte header, which is enough to tell
// which packet arrived and in what order.
void RecordEEPacket(void* packet, void* data) {
  auto* seen = static_cast<EESeen*>(data);
  const auto* header = static_cast<const SifCommandHeader*>(packet);
  seen->commands.push_back(header->command);
  std::uint32_t word;
  std::memcpy(&word, static_cast<const std::uint8_t*>(packet) + 16, 4);
  seen->words.push_back(word);
}

TEST_F(Sif, RepliesReachTheEEHandlersAtAPollPointInOrder) {
  static SifCommandHandlerEntry table[4];
  // The call returns the table that was set before, and after a reset there is none. The last line
  // of the test uses the same rule to take this table out again.
  EXPECT_EQ(sceSifSetCmdBuffer(table, 4), nullptr);
  // The handlers hold the address of this local, so all events have to be delivered before the
  // test returns.
  EESeen seen;
  sceSifAddCmdHandler(0, RecordEEPacket, &seen);
  sceSifAddCmdHandler(3, RecordEEPacket, &seen);
  struct {
    SifCommandHeader header;
    std::uint32_t word;
  } reply{};
  reply.word = 1;
  platform::iop::SendCommandToEE(3, &reply, sizeof reply);
  // Changing the object right after the send is allowed because the send takes its own copy; the
  // handlers later see 1 and then 2.
  reply.word = 2;
  platform::iop::SendCommandToEE(0, &reply, sizeof reply);
  EXPECT_TRUE(seen.commands.empty());
  // With interrupts masked, Idle delivers nothing, but the events stay queued and arrive once
  // EIntr has lifted the mask.
  DIntr();
  platform::ee::Idle();
  EXPECT_TRUE(seen.commands.empty()) << "masked";
  EIntr();
  while (platform::ee::PendingEvents() > 0) platform::ee::Idle();
  // Command 3 comes first because it was sent first; the number gives no priority.
  EXPECT_EQ(seen.commands, (std::vector<std::uint32_t>{3, 0}));
  EXPECT_EQ(seen.words, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(sceSifSetCmdBuffer(nullptr, 0), table);
}

using SifDeathTest = Sif;

TEST_F(SifDeathTest, MalformedTrafficIsAPlatformFailure) {
  // Eight bytes are left at this address and the transfer has sixteen.
  SifDmaTransfer outside{platform::ee::BusAddress(ee), platform::iop::kIopMemorySize - 8, 16, 0};
  EXPECT_EXIT(sceSifSetDma(&outside, 1), ::testing::ExitedWithCode(1), "outside IOP memory");
  SifDmaTransfer tooBig{platform::ee::BusAddress(ee), 0x40000, kSifDmaMaxSize + 1, 0};
  EXPECT_EXIT(sceSifSetDma(&tooBig, 1), ::testing::ExitedWithCode(1), "bytes \\(1 to");
  // The missing handler is noticed on delivery, not on sending, so the Idle belongs inside the
  // statement that is expected to exit.
  EXPECT_EXIT(
      {
        SifCommandHeader reply{};
        platform::iop::SendCommandToEE(2, &reply, sizeof reply);
        platform::ee::Idle();
      },
      ::testing::ExitedWithCode(1), "the EE has no handler for command 2");
}

}  // namespace
