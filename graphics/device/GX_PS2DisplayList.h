// The console device's two display lists: the write pointer every packet writer appends at, the one space
// check they all go through, the list terminator and the hand-over to DMA channel 1, the VIF1 interrupt
// that reports a list's end, and the wait for the list in flight with its lock-up path.
#pragma once
#include <cstdint>

// Write pointer, start and end of the list being written (null while no list is open).
extern std::uint32_t* currentVU1Task;
extern std::uint32_t* startVU1Task;
extern std::uint32_t* currentVU1TaskEnd;

extern std::uint32_t* g_drawList0;
extern std::uint32_t* g_drawList1;
extern int g_drawListSizeInWords;
extern int FrameCount;

extern bool g_isDMAInProgress;
extern volatile bool g_VIF1Finished;
extern std::uint32_t g_dmaStartTime;
extern volatile std::uint32_t g_dmaEndTime;
extern std::uint32_t* g_previousDMAListStart;
extern std::uint32_t* g_previousDMAListEnd;
extern int g_lastDMABufferUsed;
extern int g_lastDMABufferSize;
extern int g_dmaBufferHighWaterMark;
extern bool g_gxPS2_useNewDMATerminator;

extern int g_gxPS2_waitForGPU_sleepPeriod;
extern float g_dmaMaximumWaitTime;
extern bool g_gxPS2_ignoreLockups;
extern int g_maxRetryCount;
extern int g_gxPS2_avoidedLockupCount;
extern int g_gxPS2_ignoredLockupCount;
extern int g_gxPS2_handledLockupCount;
extern volatile std::uint32_t g_gxPS2_interruptError;
extern volatile int g_gxPS2_interruptsIgnored;
// Seconds the last GPU wait took.
extern float g_gxPS2_lastGPUWaitTime;

// Lending part of the list memory (requests in bytes, results null while nothing is lent).
extern int g_dmaBufferMemoryToSteal;
extern int g_dmaBuffer2MemoryToSteal;
extern void* g_stolenDMABufferMemory;
extern void* g_stolenDMABuffer2Memory;
// Bytes of the first lent block.
extern int g_stolenDMABufferMemorySize;
// Bytes the borrowers have taken of each lent block; a new loan and a return start them at 0.
extern int g_stolenDMABufferMemoryUsage;
extern int g_stolenDMABuffer2MemoryUsage;
extern bool g_returningDMABufferMemory;

// Scene nodes by VIF1 mark, one table per list parity; a mark at or past the table's end has no node.
inline constexpr int gxPS2_dmaMarkCount = 256;
extern const void* g_dmaMarkArray[2][gxPS2_dmaMarkCount];
extern int g_dmaMarkCount;
// The scene layer's trace of the node found for a lock-up's mark (null: none installed).
using gxPS2_LockupNodeTrace = void (*)(const void* node);
void gxPS2Internal_SetLockupNodeTrace(gxPS2_LockupNodeTrace trace);

// Terminator sizes in quadwords.
inline constexpr int gxPS2_newTerminatorQuadwords = 7;
inline constexpr int gxPS2_oldTerminatorQuadwords = 1;
inline constexpr std::uint32_t gxPS2_endOfListMarker = 0xAAAAAAAA;
inline constexpr std::uint32_t gxPS2_listFillWord = 0xBEEFF00D;

// The cycle counter the waits read; tests inject their own clock (null: the processor's counter).
using gxPS2_ClockSource = std::uint32_t (*)();
void gxPS2Internal_SetClockSource(gxPS2_ClockSource clock);
std::uint32_t gxPS2Internal_ReadClock();
// Seconds per cycle of that counter.
float gxPS2Internal_GetClockPeriod();
// Spins `cycles` cycles of the clock, a poll point per turn.
void gxPS2Internal_BusyWait(std::uint32_t cycles);

// Takes `quadwords` quadwords at the write pointer and returns where they start. Room for the terminator is
// always kept: a write that would leave none is fatal before anything is written, as is a write with no
// list open.
std::uint32_t* gxPS2Internal_ReserveQuadwords(int quadwords);

// Allocates both lists (words per list = partition 1's size rounded down to 64 bytes, / 8) filled with
// 0xBEEFF00D; FreeDMABuffers gives the block back.
void gxPS2Internal_InitialiseDMABuffers();
void gxPS2Internal_FreeDMABuffers();
int gxPS2Internal_sizeofStolenDMABuffer();

// Closes the open list with its terminator, hands it to channel 1 when `kick` is set and switch 8 is on,
// runs a pending lending request and opens the list of the current FrameCount parity.
void BeginDisplayListDmaTransfer(bool kick);

// INTC cause 5.
int gxPS2Internal_VIF1Handler(int cause);
bool gxPS2Internal_IsGPUFinished();
// Waits for the list in flight to end (or be declared locked up). Returns true when a transfer was in
// progress and is now complete (the caller moves its frame on).
bool gxPS2Internal_WaitForGPU();
void HandleDMALockup();

// Display-list memory for other subsystems (AllocDMAMemWords' kinds 1 and 2 may return the lent block).
void gxPS2Internal_StealDMABuffer();
