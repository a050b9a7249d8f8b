/*
 * Checks allocation in IOP memory, transfers from main memory into it, and the detection of a
 * tuner through a patched instruction. The fixture resets the platform before each of its tests,
 * because heap use is compared with exact numbers. A transfer is described with SetTransfer, then
 * started and waited for, or run in one synchronous call; the bytes arrive when it ends, not when
 * it starts. Failures end the process, so they run in child processes.
 */
#include "foundation/iop/OS_IOPMemoryServices_PS2.h"
#include "foundation/iop/OS_SIFDMAController_PS2.h"
#include "foundation/iop/OS_SNTunerSupport_PS2.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_Memory.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Memory = osIOPMemoryServices_PS2;
using platform::iop::kIopMemorySize;

class IOPServices : public ::testing::Test {
 protected:
  void SetUp() override { tsResetPlatform(); }
};

TEST_F(IOPServices, AlignedBlocksPadForAlignmentsAboveTheHeapsOwn) {
  struct Case {
    int size;
    Memory::MemoryLocationStrategy strategy;
    int alignment;
    std::uint32_t heapBytes;  // what the IOP heap had to give
  };
  // The heap gives multiples of 256 bytes, and an alignment above 256 adds the alignment less 256
  // to the request. So 100 takes 256 and 1000 at 256 takes 1024; 1000 at 1024 asks for 1768 and
  // takes 1792, and 4096 at 4096 asks for 4096 + 3840 = 7936, already a multiple.
  const Case cases[] = {
      {100, Memory::MemoryLocationStrategy_Low, 64, 256},
      {1000, Memory::MemoryLocationStrategy_High, 256, 1024},
      {1000, Memory::MemoryLocationStrategy_Low, 1024, 1792},  // 1000 + 768
      {4096, 7, 4096, 7936},                                   // any strategy but 0 is high
  };
  for (const Case& c : cases) {
    // Each case needs an untouched heap, because the block count and the bytes used are checked as
    // totals.
    tsResetPlatform();
    Memory::MemoryAlignedBlock block;
    std::uint32_t address = block.Allocate(c.size, c.strategy, c.alignment);
    EXPECT_EQ(address % static_cast<std::uint32_t>(c.alignment), 0u) << c.alignment;
    EXPECT_EQ(platform::iop::HeapBlockCount(), 1);
    EXPECT_EQ(kIopMemorySize - platform::iop::kIopHeapStart - platform::iop::HeapFreeBytes(), c.heapBytes);
    bool high = c.strategy != Memory::MemoryLocationStrategy_Low;
    EXPECT_EQ(address > kIopMemorySize / 2, high) << c.size;
  }
}

TEST_F(IOPServices, BlocksGiveTheirMemoryBackWhenTheyGo) {
  {
    Memory::MemoryAlignedBlock block;
    block.Allocate(5000, Memory::MemoryLocationStrategy_Low, 64);
    EXPECT_FALSE(block.IsEmpty());
    Memory::MemoryAlignedBlock other;
    other.Allocate(5000, Memory::MemoryLocationStrategy_High, 64);
    other.Deallocate();
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(platform::iop::HeapBlockCount(), 1);
  }
  EXPECT_EQ(platform::iop::HeapBlockCount(), 0) << "the destructor freed the other one";
  // This gives a bare address with no block object to free it. The 300 bytes round up to two units
  // of 256.
  std::uint32_t kept = Memory::AllocateUnaligned(300, Memory::MemoryLocationStrategy_High);
  EXPECT_EQ(platform::iop::HeapBlockSize(kept), 512u);
}

// Kept outside the test because the callback is registered as a plain function, which cannot
// capture a local.
int g_traceCalls = 0;

TEST_F(IOPServices, TheTraceCallbackIsKeptButNeverCalled) {
  g_traceCalls = 0;
  auto callback = []() { ++g_traceCalls; };
  Memory::RegisterAudioSubsystemMemoryTraceCallback(callback);
  {
    Memory::MemoryAlignedBlock block;
    block.Allocate(1000, Memory::MemoryLocationStrategy_High, 256);
    Memory::AllocateUnaligned(300, Memory::MemoryLocationStrategy_Low);
  }
  EXPECT_EQ(g_traceCalls, 0) << "allocations and frees do not trace";
  EXPECT_EQ(Memory::GetAudioSubsystemMemoryTraceCallback(), callback);
  Memory::RegisterAudioSubsystemMemoryTraceCallback(nullptr);
}

TEST_F(IOPServices, TransfersCopyMainMemoryIntoTheIop) {
  auto* source =
      static_cast<std::uint8_t*>(platform::ee::AllocateLow(osSIFDMAController_PS2::EEToIOPTransfer::kMaximumSize));
  // The pattern makes byte 1 equal to 0x01 ^ 0x5A = 0x5B. A zero at that place in IOP memory
  // therefore means that the copy has not happened yet.
  for (int i = 0; i < 4096; ++i) source[i] = static_cast<std::uint8_t>(i ^ 0x5A);
  std::uint32_t destination = Memory::AllocateUnaligned(osSIFDMAController_PS2::EEToIOPTransfer::kMaximumSize,
                                                        Memory::MemoryLocationStrategy_Low);
  osSIFDMAController_PS2::EEToIOPTransfer transfer;
  EXPECT_EQ(transfer.GetTransferId(), 0u);
  EXPECT_TRUE(transfer.IsAsynchronousTransferComplete()) << "nothing started yet";
  transfer.SetTransfer(source, destination, 4096);
  transfer.AsynchronousTransfer();
  EXPECT_NE(transfer.GetTransferId(), 0u);
  EXPECT_EQ(platform::iop::IopMemory(destination, 1)[1], 0) << "the copy waits for the transfer's end";
  transfer.WaitUntilAsynchronousTransferComplete();
  EXPECT_EQ(std::memcmp(platform::iop::IopMemory(destination, 4096), source, 4096), 0);
  // Seen to end: nothing left in flight, so neither a second wait nor the destructor polls the IOP again.
  EXPECT_EQ(transfer.GetTransferId(), 0u);

  transfer.SetTransfer(source, destination, osSIFDMAController_PS2::EEToIOPTransfer::kMaximumSize);
  transfer.SynchronousTransfer();  // exactly 1,048,560 bytes is one transfer
  EXPECT_TRUE(transfer.IsAsynchronousTransferComplete());
}

using IOPServicesDeathTest = IOPServices;

TEST_F(IOPServicesDeathTest, IopFailuresAreFatal) {
  auto* source = static_cast<std::uint8_t*>(platform::ee::AllocateLow(4096));
  // The size is one byte over the maximum of 1,048,560, and SetTransfer itself refuses it before
  // anything is started.
  EXPECT_EXIT(
      {
        osSIFDMAController_PS2::EEToIOPTransfer transfer;
        transfer.SetTransfer(source, 0x40000, 1048561);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
  EXPECT_EXIT(Memory::AllocateUnaligned(static_cast<int>(kIopMemorySize), 0), ::testing::ExitedWithCode(1),
              "Generic fatal error");
  // Deallocating a block that holds nothing is fatal, whereas destroying one is fine: the earlier
  // test lets a block go out of scope after its Deallocate.
  EXPECT_EXIT(
      {
        Memory::MemoryAlignedBlock block;
        block.Deallocate();
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
  // A transfer that never ends (its end is never delivered): the wait gives up.
  EXPECT_EXIT(
      {
        std::uint32_t destination = Memory::AllocateUnaligned(4096, 0);
        osSIFDMAController_PS2::EEToIOPTransfer transfer;
        transfer.SetTransfer(source, destination, 4096);
        DIntr();
        transfer.SynchronousTransfer();
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(SNTunerSupport, ATunerIsThereOnceTheMarkersFirstInstructionIsPatched) {
  // Any bit of the patched instruction counts, the top one included; the marker itself changes nothing.
  const struct {
    std::uint32_t instruction;
    bool tuner;
  } cases[] = {{0, false}, {0x0000000D, true}, {0x80000000u, true}, {0x00010000, true}};
  for (const auto& c : cases) {
    // Writing the variable stands in for a tuner patching the marker. It is static, so the test
    // puts it back to 0 at the end for whatever runs next.
    osSNTunerSupport_PS2::s_endOfFrameMarkerInstruction = c.instruction;
    osSNTunerSupport_PS2::EndOfFrameMarker();
    EXPECT_EQ(osSNTunerSupport_PS2::IsRunningUnderSNTuner(), c.tuner) << c.instruction;
  }
  osSNTunerSupport_PS2::s_endOfFrameMarkerInstruction = 0;
}

}  // namespace
