/*
 * Builds DMA packets in low memory or the scratchpad, runs them through the controller and checks
 * what came out at the far end. On channel 1 the tags carry VIF codes that unpack an id into VU1
 * memory and start a recorder microprogram, so the recorder's log shows which tags were followed
 * and in what order. Interrupts raised on the way are latched and reach the handler only at a poll
 * point, which the tests reach by calling Idle after the chain has run. The channel 4 tests start
 * plain block transfers and collect the bytes in a sink function.
 */
#include "platform/dma/DMA_Controller.h"

#include "platform/dma/DMA_Testing.h"
#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"
#include "platform/vif/VIF_Vif1.h"
#include "platform/vu/VU_Unit.h"
#include "tests/support/TS_GraphicsPackets.h"
#include "tests/support/TS_Microprograms.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ee::Read32;
using platform::ee::Write32;

constexpr std::uint32_t kMscal0 = 0x14000000;
constexpr std::uint32_t kStcycl11 = 0x01000101;
constexpr std::uint32_t kRecordUnpack = ts::Unpack(0, 0, 1, 0);  // S-32 of one element to quadword 0

// One entry for each run of the handler, holding the value D1_MADR had at that moment rather than
// the cause. The address is stored as an int, so the tests cast it back to unsigned before
// comparing.
std::vector<int> g_vifInterrupts;

// Reading MADR inside the handler matters: the tests check the address that interrupt code would
// see, not the one left after the test goes on.
int CountVifInterrupt(int cause) {
  g_vifInterrupts.push_back(static_cast<int>(Read32(platform::dma::kD1_MADR)));
  return cause == platform::ee::kIntcVif1 ? 0 : -1;
}

class DmaChannel1 : public ::testing::Test {
 protected:
  // The reset comes first, so the program upload and the handler registration land on a fresh
  // platform. WriteMemory takes its size in bytes, hence the word count times 4. The handler is
  // added before the cause is enabled.
  void SetUp() override {
    tsResetPlatform();
    ts::RecorderLog().clear();
    g_vifInterrupts.clear();
    const std::vector<std::uint32_t> recorder = ts::ProgramImage(ts::kRecorderProgram, 4);
    platform::vu::WriteMemory(platform::vu::kVu1MicroAddress, recorder.data(), recorder.size() * 4);
    handler = AddIntcHandler(platform::ee::kIntcVif1, CountVifInterrupt, 0);
    EnableIntc(platform::ee::kIntcVif1);
  }
  void TearDown() override { RemoveIntcHandler(platform::ee::kIntcVif1, handler); }

  // A packet the recorder program sees: a tag carrying UNPACK, then [id, MSCAL 0].
  static void Recorded(ts::Packets& p, std::uint32_t id, std::uint32_t tagId, std::uint32_t address = 0) {
    // The tag counts one quadword of data and carries STCYCL and UNPACK in its last two words. The
    // UNPACK consumes only the first data word, the id, so the MSCAL in the second word is read as
    // the next VIF code and runs the recorder on that id.
    p.Tag(tagId, 1, address, kStcycl11, kRecordUnpack);
    // These tags take their data from right behind themselves, so it is appended here. For the REF
    // kinds the data lies at the given address and the caller has to put it there; the id argument
    // is then unused.
    if (tagId == platform::dma::kCnt || tagId == platform::dma::kNext || tagId == platform::dma::kCall ||
        tagId == platform::dma::kRet || tagId == platform::dma::kEnd)
      p.Quad(id, kMscal0);
  }
  // The ids in the order the microprogram ran, which is the order the chain delivered its data.
  static std::vector<std::uint32_t> Seen() {
    std::vector<std::uint32_t> ids;
    for (const ts::RecorderCall& call : ts::RecorderLog()) ids.push_back(call.value);
    return ids;
  }
  int handler = 0;
};

// The ids are numbered in the order they should arrive, not in packet order. From q8 the chain
// calls q12, which calls q16; the RET at q16 goes back to q14, and the RET there goes back to q10,
// where REFE takes q22 and ends it.
TEST_F(DmaChannel1, EveryTagKindIsFollowedWithCallsTwoDeep) {
  ts::Packets p(ts::LowArenaAddress());
  Recorded(p, 1, platform::dma::kCnt);                   // q0-1
  // Targets are quadword indexes from the start of the packet, often ahead of what has been
  // written. Adding or removing a quadword shifts everything behind it, so the indexes here and in
  // the checks below must be changed together.
  Recorded(p, 2, platform::dma::kNext, p.Address(6));    // q2-3
  p.Tag(platform::dma::kEnd, 0).Quad(0);                 // q4-5: never reached
  Recorded(p, 3, platform::dma::kRef, p.Address(20));    // q6
  Recorded(p, 4, platform::dma::kRefs, p.Address(21));   // q7
  Recorded(p, 5, platform::dma::kCall, p.Address(12));   // q8-9, returns to q10
  Recorded(p, 9, platform::dma::kRefe, p.Address(22));   // q10
  p.Quad(0);                                             // q11
  Recorded(p, 6, platform::dma::kCall, p.Address(16));   // q12-13, returns to q14
  Recorded(p, 8, platform::dma::kRet);                   // q14-15
  Recorded(p, 7, platform::dma::kRet);                   // q16-17
  p.Quad(0).Quad(0);                                     // q18-19
  p.Quad(3, kMscal0).Quad(4, kMscal0).Quad(9, kMscal0);  // q20-22
  ts::RunChain(p);
  EXPECT_EQ(Seen(), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  const std::uint32_t chcr = Read32(platform::dma::kD1_CHCR);
  EXPECT_EQ(chcr & platform::dma::kChcrStr, 0u) << "REFE ends the chain";
  // Two calls and two returns bring the stack pointer back to 0. The returns leave the stack
  // registers as they were, so ASR0 still holds q10 and ASR1 q14 below.
  EXPECT_EQ((chcr >> platform::dma::kChcrAspShift) & 3, 0u);
  EXPECT_EQ(chcr >> 16, 0u) << "CHCR.TAG holds the upper half of the REFE tag's first word";
  // The last data moved was the one quadword at q22, and MADR stops just past it.
  EXPECT_EQ(Read32(platform::dma::kD1_MADR), p.Address(23));
  EXPECT_EQ(Read32(platform::dma::kD1_ASR0), p.Address(10));
  EXPECT_EQ(Read32(platform::dma::kD1_ASR1), p.Address(14));
  EXPECT_EQ(Read32(platform::dma::kD_STAT) & 2, 2u) << "channel 1's end is flagged in D_STAT";
  Write32(platform::dma::kD_STAT, 2);
  EXPECT_EQ(Read32(platform::dma::kD_STAT) & 2, 0u) << "writing 1 clears it";
}

// The RET still delivers its own quadword before the chain ends, so id 1 is seen. The CNT behind
// it would add id 2 if the chain ran on.
TEST_F(DmaChannel1, RetWithNothingCalledEndsTheChain) {
  ts::Packets p(ts::LowArenaAddress());
  Recorded(p, 1, platform::dma::kRet);
  Recorded(p, 2, platform::dma::kCnt);
  ts::RunChain(p);
  EXPECT_EQ(Seen(), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(Read32(platform::dma::kD1_CHCR) & platform::dma::kChcrStr, 0u);
}

TEST_F(DmaChannel1, SevenQuadwordTerminatorRaisesOneInterruptAtTheMarker) {
  ts::Packets p(ts::LowArenaAddress());
  Recorded(p, 1, platform::dma::kCnt);
  // Taken before the terminator is appended, so it is the address of the terminator's first
  // quadword.
  const std::uint32_t terminator = p.Next();
  p.Terminator();
  ts::RunChain(p);
  // The channel has already ended here while VIF1 holds its interrupt flag: the end of the chain
  // and the delivery of the interrupt are separate steps.
  EXPECT_TRUE(g_vifInterrupts.empty()) << "the interrupt waits for a poll point";
  EXPECT_EQ(Read32(platform::dma::kD1_CHCR) & platform::dma::kChcrStr, 0u);
  EXPECT_TRUE(Read32(platform::vif::kVif1_STAT) & platform::vif::kStatInterrupt);
  platform::ee::Idle();
  ASSERT_EQ(g_vifInterrupts.size(), 1u);
  const std::uint32_t madr = static_cast<std::uint32_t>(g_vifInterrupts[0]);
  // The handler must see MADR at the sixth quadword, 5 * 16 = 80 bytes into the terminator, and
  // the word there must be the marker.
  EXPECT_EQ(madr, terminator + 5 * 16);
  EXPECT_EQ(*platform::ee::FromBusAs<std::uint32_t>(madr), 0xAAAAAAAAu);
  // The handler's stall cancel lets VIF1 finish the words after the interrupt code.
  Write32(platform::vif::kVif1_FBRST, platform::vif::kFbrstStallCancel);
  EXPECT_EQ(Read32(platform::vif::kVif1_STAT) & (platform::vif::kStatStalls | platform::vif::kStatInterrupt), 0u);
  EXPECT_TRUE(platform::vif::TheVif1().Drained());
  // A second poll shows that the stall cancel neither repeats the interrupt nor raises a new one
  // from the words VIF1 read afterwards.
  platform::ee::Idle();
  EXPECT_EQ(g_vifInterrupts.size(), 1u);
}

// The interrupt code rides in the END tag itself and no data follows, so the handler sees MADR one
// quadword past the tag.
TEST_F(DmaChannel1, OneQuadwordTerminatorLeavesMadrAfterTheTag) {
  ts::Packets p(ts::LowArenaAddress());
  p.Tag(platform::dma::kEnd, 0, 0, 0x93000000, 0);
  ts::RunChain(p);
  platform::ee::Idle();
  ASSERT_EQ(g_vifInterrupts.size(), 1u);
  EXPECT_EQ(static_cast<std::uint32_t>(g_vifInterrupts[0]), p.Address(1));
}

// The first tag has no data, only an interrupt code in its last word. VIF1 stalls on it, so the
// channel stays started with TADR already at the next tag. The write to FBRST resumes the chain
// within the write itself: both ids are there without a call to Idle.
TEST_F(DmaChannel1, InterruptCodeMidChainHoldsTheChainUntilStallCancel) {
  ts::Packets p(ts::LowArenaAddress());
  p.Tag(platform::dma::kCnt, 0, 0, 0, 0x80000000);
  Recorded(p, 1, platform::dma::kCnt);
  Recorded(p, 2, platform::dma::kEnd);
  ts::RunChain(p);
  EXPECT_TRUE(Seen().empty());
  EXPECT_TRUE(Read32(platform::dma::kD1_CHCR) & platform::dma::kChcrStr) << "held, not ended";
  EXPECT_EQ(Read32(platform::dma::kD1_TADR), p.Address(1));
  Write32(platform::vif::kVif1_FBRST, platform::vif::kFbrstStallCancel);
  EXPECT_EQ(Seen(), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(Read32(platform::dma::kD1_CHCR) & platform::dma::kChcrStr, 0u);
}

TEST_F(DmaChannel1, ChainsInTheScratchpadAreFollowed) {
  const std::uint32_t spr = platform::dma::kAddressSpr;
  // The packet is built with scratchpad addresses as its base and then copied to the matching
  // offset, 0x100, so the tags lie where TADR will point.
  ts::Packets p(spr | 0x100);
  Recorded(p, 1, platform::dma::kRef, spr | 0x200);
  p.Tag(platform::dma::kEnd, 0);
  p.CopyTo(platform::ee::Scratchpad() + 0x100);
  // The REF takes its data from offset 0x200, so the id recorded is the 5 stored here and not the
  // 1 passed to Recorded.
  const std::uint32_t data[4] = {5, kMscal0, 0, 0};
  std::memcpy(platform::ee::Scratchpad() + 0x200, data, sizeof data);
  // QWC is cleared so that the channel begins by reading a tag instead of moving leftover data.
  // The write to CHCR starts the chain, so it has to come last.
  Write32(platform::dma::kD1_QWC, 0);
  Write32(platform::dma::kD1_TADR, spr | 0x100);
  Write32(platform::dma::kD1_CHCR, 0x145);
  EXPECT_EQ(Seen(), (std::vector<std::uint32_t>{5}));
}

// The same terminator runs under both faults. With the first, the channel stays started and no
// interrupt comes even after a poll. With the second, the chain ends with MADR at the marker, q5,
// as it normally would, but the handler is not called.
TEST_F(DmaChannel1, FaultSwitchMakesTheChainHangOrLoseItsInterrupt) {
  ts::Packets p(ts::LowArenaAddress());
  p.Terminator();
  platform::dma::SetFault(platform::dma::Fault::kNeverFinishes);
  ts::RunChain(p);
  platform::ee::Idle();
  EXPECT_TRUE(Read32(platform::dma::kD1_CHCR) & platform::dma::kChcrStr);
  EXPECT_TRUE(g_vifInterrupts.empty());
  platform::dma::SetFault(platform::dma::Fault::kLosesInterrupt);
  ts::RunChain(p);
  platform::ee::Idle();
  EXPECT_EQ(Read32(platform::dma::kD1_CHCR) & platform::dma::kChcrStr, 0u);
  EXPECT_TRUE(g_vifInterrupts.empty());
  EXPECT_EQ(Read32(platform::dma::kD1_MADR), p.Address(5));
}

// Each CALL targets the tag right behind it, so the first two only fill the two stack levels and
// the third, at q2, has nowhere to save its return address. The chain runs in the death test's
// child process, which leaves this process as it was.
TEST_F(DmaChannel1, AThirdCallLevelFails) {
  ts::Packets p(ts::LowArenaAddress());
  p.Tag(platform::dma::kCall, 0, p.Address(1));
  p.Tag(platform::dma::kCall, 0, p.Address(2));
  p.Tag(platform::dma::kCall, 0, p.Address(3));
  p.Tag(platform::dma::kEnd, 0);
  EXPECT_EXIT(ts::RunChain(p), ::testing::ExitedWithCode(1), "CALL tag at 0x[0-9A-F]+: a third call level");
}

// The REF asks for 2 quadwords, which the message reports as 32 bytes.
TEST_F(DmaChannel1, AddressesOutsideTheProgramsMemoryFail) {
  ts::Packets p(ts::LowArenaAddress());
  p.Tag(platform::dma::kRef, 2, 0x00001000);
  EXPECT_EXIT(ts::RunChain(p), ::testing::ExitedWithCode(1),
              "dma: channel 1 REF of 32 bytes at 0x00001000 is outside the program's memory");
}

// The NEXT tag points to itself and moves no data, so only the tag limit, 2^20 = 1048576, can stop
// it.
TEST_F(DmaChannel1, AChainThatNeverEndsFails) {
  ts::Packets p(ts::LowArenaAddress());
  p.Tag(platform::dma::kNext, 0, p.Address(0));
  EXPECT_EXIT(ts::RunChain(p), ::testing::ExitedWithCode(1), "did not end within 1048576 tags");
}

}  // namespace

namespace {

std::vector<std::uint8_t> g_ipuInput;

// Appends instead of replacing, so a transfer handed over in several pieces would still compare as
// one block.
void TakeForIpu(const std::uint8_t* data, std::uint32_t bytes) {
  g_ipuInput.insert(g_ipuInput.end(), data, data + bytes);
}

class DmaChannel4 : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    g_ipuInput.clear();
  }
  void TearDown() override { tsResetPlatform(); }
  // A normal transfer of `quadwords` from `block`, as the movie streams start one.
  static void Start(const void* block, std::uint32_t quadwords, std::uint32_t chcr = 0x101) {
    // The write to CHCR starts the transfer, so the address and the count must be set before it.
    Write32(platform::dma::kD4_MADR, platform::ee::BusAddress(block));
    Write32(platform::dma::kD4_QWC, quadwords);
    Write32(platform::dma::kD4_CHCR, chcr);
  }
};

TEST_F(DmaChannel4, ANormalBlockReachesTheImageProcessingUnitWhole) {
  platform::dma::SetIpuSink(TakeForIpu);
  auto* block = static_cast<std::uint8_t*>(platform::ee::AllocateLow(64));
  // The block holds 64 bytes but only 3 quadwords, 48 bytes, are sent, so a transfer that ran too
  // far would show in the size. The values reach 63 * 3 = 189 and still fit in a byte.
  for (int i = 0; i < 64; ++i) block[i] = static_cast<std::uint8_t>(i * 3);
  Start(block, 3);
  ASSERT_EQ(g_ipuInput.size(), 48u);
  EXPECT_TRUE(std::equal(g_ipuInput.begin(), g_ipuInput.end(), block));
  EXPECT_EQ(Read32(platform::dma::kD4_CHCR) & platform::dma::kChcrStr, 0u) << "done at once";
  EXPECT_EQ(Read32(platform::dma::kD4_MADR), platform::ee::BusAddress(block + 48));
  EXPECT_EQ(Read32(platform::dma::kD4_QWC), 0u);
}

// The first check needs the reset in SetUp to leave no sink installed. The sink is then set so
// that the second start gets past that check and fails on chain mode instead.
TEST_F(DmaChannel4, WithoutAUnitOrInChainModeItFails) {
  auto* block = static_cast<std::uint8_t*>(platform::ee::AllocateLow(16));
  EXPECT_EXIT(Start(block, 1), ::testing::ExitedWithCode(1), "dma: channel 4 started with no image-processing unit");
  platform::dma::SetIpuSink(TakeForIpu);
  EXPECT_EXIT(Start(block, 1, 0x105), ::testing::ExitedWithCode(1), "only normal transfers to the image-processing unit");
}

}  // namespace
