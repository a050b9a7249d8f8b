/*
 * Builds two display lists by turns and feeds them to VIF1 over DMA channel 1. Writers take space
 * at the write pointer; BeginDisplayListDmaTransfer closes the open list, hands it over, serves a
 * pending loan of list memory and opens the next list by FrameCount parity. The interrupt handler
 * raises g_VIF1Finished at the end-of-list marker, and gxPS2Internal_WaitForGPU polls that flag
 * and gives up on a transfer that runs too long. gxPS2Internal_InitialiseDMABuffers has to run
 * first, and a transfer must be waited for before its list memory is written again.
 */
#include "graphics/device/GX_PS2DisplayList.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAlignedBlock.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"
#include "platform/vif/VIF_Vif1.h"

#include <algorithm>
#include <cstring>

namespace {

// Registers the hand-over, the interrupt and the lock-up path touch.
constexpr std::uint32_t kGIF_STAT = 0x10003020;
constexpr std::uint32_t kGS_BGCOLOR = 0x120000E0;
constexpr std::uint32_t kD1_STR = platform::dma::kChcrStr;
constexpr std::uint32_t kD1_ChainFromMemory = 0x145;  // from memory, chain mode, TTE, start
constexpr std::uint32_t kD_STAT_Channel1 = 2;

// VIF codes of the terminators.
constexpr std::uint32_t kVifNop = 0x00000000;
constexpr std::uint32_t kVifFlushA = 0x13000000;
// Bit 31 of a VIF code asks for an interrupt when VIF1 reaches it: 0x93000000 is FLUSHA,
// 0x13000000, with that bit set.
constexpr std::uint32_t kVifNopInterrupt = 0x80000000;
constexpr std::uint32_t kVifFlushAInterrupt = 0x93000000;
constexpr std::uint32_t kDmaTagEnd = 0x70000000;
constexpr std::uint32_t kTerminatorFill = 0x11111111;

constexpr std::uint32_t kVif1StatInterrupt = 1u << 11;
constexpr std::uint32_t kVif1StatTagMismatch = 1u << 12;
constexpr std::uint32_t kVif1StatInvalidCode = 1u << 13;
constexpr std::uint32_t kVif1StallCancel = 8;

// A lock-up needs both this many polls and g_dmaMaximumWaitTime seconds; at the default sleep
// period of 1000 cycles the polls alone take at least 100,000,000 cycles.
constexpr int kLockupPollCount = 100000;
constexpr int kListAlignment = 64;
// The layout's partition 1, for programs that run without the heap.
constexpr int kDefaultPartitionBytes = 3145728;
constexpr std::uint32_t kNoMark = 0xFFFF;

gxPS2_ClockSource s_clock = nullptr;
gxPS2_LockupNodeTrace s_nodeTrace = nullptr;
qorMemoryAlignedBlock s_listBlock;
// Without the heap (tools and tests) the lists come from low memory mapped once and kept.
std::uint32_t* s_lowListBlock = nullptr;
std::size_t s_lowListBytes = 0;
// Kept apart from g_drawListSizeInWords, which shrinks during a loan, so that the return can
// restore the full length.
int s_startupListSizeInWords = 0;

void Fatal(const char* line) {
  qorPlatformOutputDebugString(line);
  qorFatalErrorMinimal();
}

int BytesBetween(const std::uint32_t* from, const std::uint32_t* to) {
  return static_cast<int>((to - from) * static_cast<std::ptrdiff_t>(sizeof(std::uint32_t)));
}

// The caller must have checked for room, since nothing is checked here. In the long form the end
// tag covers 4 quadwords, so the channel's memory address comes to rest on the fifth one after the
// tag, which starts with gxPS2_endOfListMarker. That word is what the interrupt handler looks for;
// the marker quadword and the fill after it are not transferred.
void WriteTerminator() {
  std::uint32_t* w = currentVU1Task;
  if (g_gxPS2_useNewDMATerminator) {
    const std::uint32_t words[gxPS2_newTerminatorQuadwords * 4] = {
        kDmaTagEnd | 4,
        0,
        kVifNop,
        kVifNop,  // tag "end", 4 quadwords of data
        0,
        0,
        0,
        0,
        kVifFlushA,
        0,
        0,
        0,
        kVifNopInterrupt,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        gxPS2_endOfListMarker,
        kTerminatorFill,
        kTerminatorFill,
        kTerminatorFill,
        kTerminatorFill,
        kTerminatorFill,
        kTerminatorFill,
        kTerminatorFill,
    };
    std::memcpy(w, words, sizeof words);
    currentVU1Task = w + sizeof words / sizeof words[0];
  } else {
    const std::uint32_t words[4] = {kDmaTagEnd, 0, kVifFlushAInterrupt, kVifNop};
    std::memcpy(w, words, sizeof words);
    currentVU1Task = w + 4;
  }
}

void HandOver() {
  // Cleared before the channel starts, or a short list could end and have its interrupt's flag
  // wiped out afterwards.
  g_VIF1Finished = false;
  g_previousDMAListStart = startVU1Task;
  g_previousDMAListEnd = currentVU1Task;
  platform::ee::Write32(platform::dma::kD_CTRL, platform::ee::Read32(platform::dma::kD_CTRL));
  // Status bits in D_STAT clear when 1 is written to them, so this drops an old channel 1
  // completion.
  platform::ee::Write32(platform::dma::kD_STAT, kD_STAT_Channel1);
  // With a zero count the channel begins by fetching the tag at TADR instead of moving leftover
  // data.
  platform::ee::Write32(platform::dma::kD1_QWC, 0);
  platform::ee::Write32(platform::dma::kD1_TADR, platform::ee::BusAddress(startVU1Task));
  // This write starts the transfer, so it comes after the address and count are in place.
  platform::ee::Write32(platform::dma::kD1_CHCR, kD1_ChainFromMemory);
}

void OpenNextList() {
  // An odd FrameCount selects g_drawList0 and an even one g_drawList1;
  // gxPS2Internal_StealDMABuffer uses the same test to find the next list, so the two must stay in
  // step.
  std::uint32_t* list = (FrameCount & 1) ? g_drawList0 : g_drawList1;
  startVU1Task = list;
  currentVU1Task = list;
  currentVU1TaskEnd = list + g_drawListSizeInWords;
}

}  // namespace

std::uint32_t* currentVU1Task = nullptr;
std::uint32_t* startVU1Task = nullptr;
std::uint32_t* currentVU1TaskEnd = nullptr;
std::uint32_t* g_drawList0 = nullptr;
std::uint32_t* g_drawList1 = nullptr;
int g_drawListSizeInWords = 0;
int FrameCount = 0;

// Means that a transfer was begun and not yet collected by gxPS2Internal_WaitForGPU;
// g_VIF1Finished tells whether the hardware is done.
bool g_isDMAInProgress = false;
// Volatile because the interrupt handler sets it while the wait loop reads it. It starts true so
// that a wait before the first hand-over does not hang.
volatile bool g_VIF1Finished = true;
std::uint32_t g_dmaStartTime = 0;
volatile std::uint32_t g_dmaEndTime = 0;
std::uint32_t* g_previousDMAListStart = nullptr;
std::uint32_t* g_previousDMAListEnd = nullptr;
int g_lastDMABufferUsed = 0;
int g_lastDMABufferSize = 0;
int g_dmaBufferHighWaterMark = 0;
bool g_gxPS2_useNewDMATerminator = true;

// Counted in clock cycles, as passed to gxPS2Internal_BusyWait.
int g_gxPS2_waitForGPU_sleepPeriod = 1000;
float g_dmaMaximumWaitTime = 3.0f;
bool g_gxPS2_ignoreLockups = false;
int g_maxRetryCount = 0;
int g_gxPS2_avoidedLockupCount = 0;
int g_gxPS2_ignoredLockupCount = 0;
int g_gxPS2_handledLockupCount = 0;
volatile std::uint32_t g_gxPS2_interruptError = 0;
volatile int g_gxPS2_interruptsIgnored = 0;
float g_gxPS2_lastGPUWaitTime = 0.0f;

int g_dmaBufferMemoryToSteal = 0;
int g_dmaBuffer2MemoryToSteal = 0;
void* g_stolenDMABufferMemory = nullptr;
void* g_stolenDMABuffer2Memory = nullptr;
int g_stolenDMABufferMemorySize = 0;
int g_stolenDMABufferMemoryUsage = 0;
int g_stolenDMABuffer2MemoryUsage = 0;
bool g_returningDMABufferMemory = false;

const void* g_dmaMarkArray[2][gxPS2_dmaMarkCount] = {};
int g_dmaMarkCount = 0;

void gxPS2Internal_SetLockupNodeTrace(gxPS2_LockupNodeTrace trace) {
  s_nodeTrace = trace;
}

void gxPS2Internal_SetClockSource(gxPS2_ClockSource clock) {
  s_clock = clock;
}

std::uint32_t gxPS2Internal_ReadClock() {
  return s_clock ? s_clock() : platform::ee::ReadCycleCounter();
}

float gxPS2Internal_GetClockPeriod() {
  return 1.0f / static_cast<float>(platform::ee::kCycleCounterFrequency);
}

// The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
// The loop body runs at least once, even for 0 cycles.
void gxPS2Internal_BusyWait(std::uint32_t cycles) {
  const std::uint32_t start = gxPS2Internal_ReadClock();
  do {
    platform::ee::Idle();
  } while (gxPS2Internal_ReadClock() - start < cycles);
}

std::uint32_t* gxPS2Internal_ReserveQuadwords(int quadwords) {
  if (currentVU1Task == nullptr) Fatal("Display list: a packet was written with no list open\n");
  const std::ptrdiff_t wordsLeft = currentVU1TaskEnd - currentVU1Task;
  // The long terminator's 7 quadwords are reserved whichever form is in use. Asking for 10
  // quadwords needs (10 + 7) * 4 = 68 words, and exactly 68 left is already refused, as the
  // comparison wants at least one word to spare.
  const std::ptrdiff_t wordsNeeded = (static_cast<std::ptrdiff_t>(quadwords) + gxPS2_newTerminatorQuadwords) * 4;
  if (quadwords < 0 || wordsNeeded >= wordsLeft) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Display list overrun: %d quadwords at offset %d of a %d-byte list leave no room for the terminator\n",
        quadwords, BytesBetween(startVU1Task, currentVU1Task), BytesBetween(startVU1Task, currentVU1TaskEnd)));
    qorFatalErrorMinimal();
  }
  std::uint32_t* start = currentVU1Task;
  currentVU1Task += static_cast<std::ptrdiff_t>(quadwords) * 4;
  return start;
}

// Also puts the transfer and loan state back to idle. No list is open afterwards; the first
// BeginDisplayListDmaTransfer opens one.
void gxPS2Internal_InitialiseDMABuffers() {
  int partitionBytes = qorMemoryManager::GetPartitionSize(qorMemoryManager::MemoryType_Partition1);
  if (partitionBytes <= 0) partitionBytes = kDefaultPartitionBytes;
  const int blockBytes = partitionBytes / kListAlignment * kListAlignment;
  std::uint32_t* block = nullptr;
  if (g_qorMemoryPool != nullptr) {
    // The pool selection is global to the memory manager, so the earlier choice is put back
    // straight after the allocation.
    const int previous = qorMemoryManager::GetAllocationPools();
    qorMemoryManager::SetAllocationPools(qorMemoryPool_DmaTransfer | qorMemoryPool_Normal);
    block = static_cast<std::uint32_t*>(s_listBlock.Allocate(blockBytes, kListAlignment));
    qorMemoryManager::SetAllocationPools(previous);
  } else {
    // The low block is never given back here, so a later start reuses it unless it asks for more
    // bytes than the block has.
    if (s_lowListBytes < static_cast<std::size_t>(blockBytes)) {
      s_lowListBlock = static_cast<std::uint32_t*>(platform::ee::AllocateLow(static_cast<std::size_t>(blockBytes)));
      s_lowListBytes = static_cast<std::size_t>(blockBytes);
    }
    block = s_lowListBlock;
  }
  // Half the block in 4-byte words: the default 3145728 bytes give 393216 words, or 1572864 bytes,
  // per list. As the block is a multiple of 64 bytes, the second list starts a multiple of 32
  // bytes into it and keeps quadword alignment.
  g_drawListSizeInWords = blockBytes / 8;
  s_startupListSizeInWords = g_drawListSizeInWords;
  g_drawList0 = block;
  g_drawList1 = block + g_drawListSizeInWords;
  std::fill(block, block + 2 * g_drawListSizeInWords, gxPS2_listFillWord);
  startVU1Task = currentVU1Task = currentVU1TaskEnd = nullptr;
  g_isDMAInProgress = false;
  g_VIF1Finished = true;
  g_stolenDMABufferMemory = g_stolenDMABuffer2Memory = nullptr;
  g_dmaBufferMemoryToSteal = g_dmaBuffer2MemoryToSteal = 0;
  g_stolenDMABufferMemoryUsage = g_stolenDMABuffer2MemoryUsage = 0;
  g_returningDMABufferMemory = false;
}

void gxPS2Internal_FreeDMABuffers() {
  s_listBlock.Deallocate();
  g_drawList0 = g_drawList1 = nullptr;
  startVU1Task = currentVU1Task = currentVU1TaskEnd = nullptr;
}

// The result is in words, not bytes, and is the start-up length of one list even while a loan has
// shortened the lists.
int gxPS2Internal_sizeofStolenDMABuffer() {
  return s_startupListSizeInWords;
}

// The first call finds no open list, so it only stamps the start time and opens one. Later calls
// terminate and measure the list before the hand-over, because HandOver records its end from the
// write pointer.
void BeginDisplayListDmaTransfer(bool kick) {
  if (startVU1Task != nullptr) {
    // The space check of every writer keeps room for the terminator, so this only fails for a list written
    // past the check.
    const int quadwords = g_gxPS2_useNewDMATerminator ? gxPS2_newTerminatorQuadwords : gxPS2_oldTerminatorQuadwords;
    if (currentVU1Task + quadwords * 4 >= currentVU1TaskEnd) Fatal("Display list: no room for the terminator\n");
    WriteTerminator();
    g_lastDMABufferUsed = BytesBetween(startVU1Task, currentVU1Task);
    g_lastDMABufferSize = BytesBetween(startVU1Task, currentVU1TaskEnd);
    g_dmaBufferHighWaterMark = std::max(g_dmaBufferHighWaterMark, g_lastDMABufferUsed);
    if (g_lastDMABufferUsed > g_lastDMABufferSize) Fatal("Display list: more bytes used than the list holds\n");
    g_dmaStartTime = gxPS2Internal_ReadClock();
    if (kick && gxPerformanceManager::GetSwitch(gxPerformanceSwitch_PushBufferExecute)) HandOver();
  } else {
    g_dmaStartTime = gxPS2Internal_ReadClock();
  }
  // Runs between hand-over and opening: it needs startVU1Task and currentVU1Task to still describe
  // the closed list, and it may move the list that OpenNextList is about to pick.
  if (g_dmaBufferMemoryToSteal > 0) gxPS2Internal_StealDMABuffer();
  OpenNextList();
  // Set even when nothing was handed over. g_VIF1Finished then keeps its earlier value, and if
  // that is true the next wait returns true at once, so the caller's frame still advances.
  g_isDMAInProgress = true;
}

// Finishes the transfer only when the channel's memory address rests on the end marker. Interrupts
// from elsewhere, or a repeat after the flag is up, are just counted. Errors leave a colour code
// in g_gxPS2_interruptError and on the border but do not end the list.
int gxPS2Internal_VIF1Handler(int) {
  const std::uint32_t madr = platform::ee::Read32(platform::dma::kD1_MADR);
  const std::uint32_t stat = platform::ee::Read32(platform::vif::kVif1_STAT);
  if (!(stat & kVif1StatInterrupt)) {
    platform::ee::Write64(kGS_BGCOLOR, 0x5555);
    g_gxPS2_interruptError = 0xFF005555;
  }
  if (stat & (kVif1StatTagMismatch | kVif1StatInvalidCode)) {
    platform::ee::Write64(kGS_BGCOLOR, 0xAA5500);
    g_gxPS2_interruptError = 0xFFAA5500;
  }
  // The address is tested before it is read, since a zero or out-of-range MADR must not be
  // dereferenced.
  const bool atMarker = madr != 0 && platform::ee::IsBusRange(madr, 4) &&
                        *platform::ee::FromBusAs<const std::uint32_t>(madr) == gxPS2_endOfListMarker;
  if (atMarker && !g_VIF1Finished) {
    g_VIF1Finished = true;
    g_dmaEndTime = gxPS2Internal_ReadClock();
  } else {
    g_gxPS2_interruptsIgnored = g_gxPS2_interruptsIgnored + 1;
  }
  // VIF1 stalls after raising an interrupt, so the stall is cancelled on every path, ignored
  // interrupts included.
  platform::ee::Write32(platform::vif::kVif1_FBRST, kVif1StallCancel);
  return 0;
}

bool gxPS2Internal_IsGPUFinished() {
  return !g_isDMAInProgress || g_VIF1Finished;
}

// Only reports: it prints the DMA, VIF and GIF registers, checks the heap and traces the scene
// node for the current mark. Stopping the channel is left to gxPS2Internal_WaitForGPU.
void HandleDMALockup() {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "DMA lock-up: D1_CHCR 0x%08X D1_MADR 0x%08X D1_TADR 0x%08X D1_ASR0 0x%08X D1_ASR1 0x%08X D1_QWC 0x%08X\n",
      platform::ee::Read32(platform::dma::kD1_CHCR), platform::ee::Read32(platform::dma::kD1_MADR),
      platform::ee::Read32(platform::dma::kD1_TADR), platform::ee::Read32(platform::dma::kD1_ASR0),
      platform::ee::Read32(platform::dma::kD1_ASR1), platform::ee::Read32(platform::dma::kD1_QWC)));
  const std::uint32_t mark = platform::ee::Read32(platform::vif::kVif1_MARK);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "DMA lock-up: VIF1_NUM 0x%08X VIF1_CODE 0x%08X VIF1_STAT 0x%08X VIF1_ERR 0x%08X VIF1_MARK 0x%08X "
      "GIF_STAT 0x%08X\n",
      platform::ee::Read32(platform::vif::kVif1_NUM), platform::ee::Read32(platform::vif::kVif1_CODE),
      platform::ee::Read32(platform::vif::kVif1_STAT), platform::ee::Read32(platform::vif::kVif1_ERR), mark,
      platform::ee::Read32(kGIF_STAT)));
  qorMemoryManager::VerifyHeap();
  if (mark != kNoMark && mark < static_cast<std::uint32_t>(gxPS2_dmaMarkCount)) {
    const void* node = g_dmaMarkArray[FrameCount & 1][mark];
    if (node != nullptr && s_nodeTrace != nullptr) s_nodeTrace(node);
  }
}

// Returns true once per transfer, because collecting it clears g_isDMAInProgress; a second call
// returns false without waiting.
bool gxPS2Internal_WaitForGPU() {
  const std::uint32_t start = gxPS2Internal_ReadClock();
  const float period = gxPS2Internal_GetClockPeriod();
  int polls = 0;
  while (g_isDMAInProgress && !g_VIF1Finished) {
    gxPS2Internal_BusyWait(static_cast<std::uint32_t>(g_gxPS2_waitForGPU_sleepPeriod));
    ++polls;
    if (polls < kLockupPollCount) continue;
    if (static_cast<float>(gxPS2Internal_ReadClock() - start) * period <= g_dmaMaximumWaitTime) continue;
    const std::uint32_t chcr = platform::ee::Read32(platform::dma::kD1_CHCR);
    // A channel that has already stopped means that the data went through and only the end report
    // is lacking, so it counts as avoided and needs no dump.
    if (!(chcr & kD1_STR)) {
      ++g_gxPS2_avoidedLockupCount;
    } else {
      if (g_gxPS2_ignoreLockups) {
        ++g_gxPS2_ignoredLockupCount;
      } else {
        ++g_gxPS2_handledLockupCount;
        HandleDMALockup();
      }
      // The channel stops before the list counts as finished: the list is rewritten two frames on.
      platform::ee::Write32(platform::dma::kD1_CHCR, chcr & ~kD1_STR);
    }
    // Raised by hand in place of the interrupt, which lets the loop end and the frame go on.
    g_VIF1Finished = true;
    g_dmaEndTime = gxPS2Internal_ReadClock();
    platform::ee::Write32(platform::vif::kVif1_FBRST, kVif1StallCancel);
  }
  g_maxRetryCount = std::max(g_maxRetryCount, polls);
  g_gxPS2_lastGPUWaitTime = static_cast<float>(gxPS2Internal_ReadClock() - start) * period;
  if (g_isDMAInProgress && g_VIF1Finished) {
    g_isDMAInProgress = false;
    return true;
  }
  return false;
}

// Lends list memory or takes it back, depending on whether a loan is out. A loan that cannot be
// met returns with the request still set, so the next transfer tries again.
void gxPS2Internal_StealDMABuffer() {
  const int listBytes = g_drawListSizeInWords * 4;
  if (g_stolenDMABufferMemory == nullptr) {
    const int r1 = g_dmaBufferMemoryToSteal;
    const int r2 = g_dmaBuffer2MemoryToSteal;
    if (listBytes < r1 || listBytes < r2) return;
    // Both shortened lists share the closed list's memory, with the second loan behind them. For
    // 1572864 bytes and a request of 100000, each list gets 736384 bytes and the tail from 1472768
    // on leaves 100096, rounding down in the lender's favour to cover the request.
    const int newBytes = (listBytes - r2) / 2 / 64 * 64;
    // L: the list just handed over; N: the list to be written next.
    std::uint32_t* handedOver = startVU1Task;
    std::uint32_t* next = (FrameCount & 1) ? g_drawList0 : g_drawList1;
    if (handedOver == nullptr || newBytes < 8192) return;
    // The closed list may still be in flight, so what it holds must fit in the first half; the
    // next list is written right behind it.
    if (BytesBetween(handedOver, currentVU1Task) > newBytes) return;
    g_stolenDMABufferMemory = next;
    g_stolenDMABufferMemorySize = listBytes;
    g_stolenDMABuffer2Memory = reinterpret_cast<std::uint8_t*>(handedOver) + 2 * newBytes;
    std::uint32_t* movedNext = handedOver + newBytes / 4;
    if (next == g_drawList0) {
      g_drawList0 = movedNext;
    } else {
      g_drawList1 = movedNext;
    }
    g_drawListSizeInWords = newBytes / 4;
    g_dmaBufferMemoryToSteal = g_dmaBuffer2MemoryToSteal = 0;
    g_stolenDMABufferMemoryUsage = g_stolenDMABuffer2MemoryUsage = 0;
    g_returningDMABufferMemory = false;
    return;
  }
  // The first request during a loan only announces the return. The request stays above zero, so
  // the next transfer comes here again and completes it.
  if (!g_returningDMABufferMemory) {
    g_returningDMABufferMemory = true;
    return;
  }
  auto* lent = static_cast<std::uint32_t*>(g_stolenDMABufferMemory);
  // Only one list was moved, into the other's memory. A lent block below g_drawList0 must be list
  // 0's old place; otherwise it is list 1's.
  if (lent < g_drawList0) {
    g_drawList0 = lent;
  } else {
    g_drawList1 = lent;
  }
  g_stolenDMABufferMemory = g_stolenDMABuffer2Memory = nullptr;
  g_stolenDMABufferMemorySize = 0;
  g_dmaBufferMemoryToSteal = g_dmaBuffer2MemoryToSteal = 0;
  g_stolenDMABufferMemoryUsage = g_stolenDMABuffer2MemoryUsage = 0;
  g_returningDMABufferMemory = false;
  g_drawListSizeInWords = s_startupListSizeInWords;
}
