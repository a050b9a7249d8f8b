/*
 * Brings the support layer up and down in a fixed order and holds the program-wide settings.
 * Start-up derives the short file name, fills the scratchpad and starts the memory manager, and
 * then runs the recorded static initialisers, which can therefore use the heap. Shutdown goes the
 * other way, running the static destructors while the heap still exists. A started flag makes a
 * repeated start-up harmless and a shutdown without a start-up fatal.
 */
#include "foundation/support/QOR_RunTimeEnvironment.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_ScratchPad.h"
#include "foundation/support/QOR_StackChecker.h"
#include "foundation/support/QOR_StaticInitialiser.h"
#include "platform/ee/EE_Memory.h"
#include "platform/gs/GS_Synthesiser.h"

#include <cstring>
#include <exception>

namespace qorRunTimeEnvironmentImpl {

const char* const kUnknownProgramFilename = "UnknownProgramRtl.elf";
const char* const kHeapLineFormat = "Heap memory total free: %.3fMB %s\n";
const char* const kAfterReservingHeap = " (after reserving Sony heap area)";
const char* const kAfterStaticInitialisers = " (after static initialisers)";
const char* const kBeforeStaticDestructors = " (before calling static destructors)";
const char* const kAfterStaticDestructors = " (after calling static destructors)";
constexpr double kMegabyte = 1048576.0;
// The console's main memory, as the fatal-error report names it.
constexpr double kMainMemoryBytes = 33554432.0;
// The width of 3 pads with spaces: 33554432 / 1048576 gives 32, so the report reads " 32MB" with
// one leading space.
const char* const kMemoryConfigurationFormat = "%3.0fMB";
// The graphics synthesiser's BGCOLOR register and the value the border takes: opaque black.
constexpr std::uint32_t kBorderColourRegister = 0x120000E0;
constexpr std::uint64_t kBorderColour = 0xFF000000;

bool s_started = false;
qorPerformanceMode s_performanceMode = 1;

// Dividing by a double keeps the fraction, so 1572864 free bytes print as 1.500MB.
void PrintHeapLine(const char* when) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString(kHeapLineFormat, qorMemoryAllocator::GetTotalFree() / kMegabyte, when));
}

// The console resets its vector unit 0 here; this host has none to reset.
bool ResetVectorUnit0() {
  return true;
}

}  // namespace qorRunTimeEnvironmentImpl

// The placeholder gives start-up a string to search for a backslash even when no arguments were
// recorded.
const char* g_qorProgramFullFilename = qorRunTimeEnvironmentImpl::kUnknownProgramFilename;
const char* g_qorProgramFilename = qorRunTimeEnvironmentImpl::kUnknownProgramFilename;
int g_qorProgramArgumentArgC = 0;
char** g_qorProgramArgumentArgV = nullptr;
bool g_qorUseFinalMedia = true;
bool g_qorUseExceptionSupportIfLinked = false;
const qorString g_Host0("host0:");
bool g_qorScratchPatcherWasntHere = false;

// Stores the pointers without copying, so argv and its strings must outlive every use of these
// globals. Call it before start-up: the short file name is derived there and is not updated here.
void qorSetProgramArguments(int argc, char** argv) {
  if (argc == 1) {
    g_qorProgramArgumentArgC = argc;
    g_qorProgramArgumentArgV = argv;
    g_qorProgramFullFilename = argv[0];
  } else {
    g_qorProgramArgumentArgC = 0;
    g_qorProgramArgumentArgV = nullptr;
  }
}

void qorStartupRunTimeEnvironment_Generic() {
  // Only a backslash separates folders here: "host0:\bin\game.elf" gives "game.elf", while
  // "bin/game.elf" stays whole. The result points into the full name, so it lives only as long as
  // that string.
  const char* backslash = std::strrchr(g_qorProgramFullFilename, '\\');
  g_qorProgramFilename = backslash != nullptr ? backslash + 1 : g_qorProgramFullFilename;
}

bool qorStartupRunTimeEnvironment() {
  using namespace qorRunTimeEnvironmentImpl;
  if (s_started) return true;
  // An exception nobody catches ends in the fatal-error path, like the standard library's own errors.
  std::set_terminate(qorInternal_StandardLibraryError);
  qorStartupRunTimeEnvironment_Generic();

  std::uint8_t* scratchpad = platform::ee::Scratchpad();
  // The first start copies the whole 16,384-byte image. Later starts zero only bytes 16 to 3,839
  // and leave the initialised data and the pool region alone, because SaveToMainMemory may have
  // overwritten the image in the save buffer since. Shutdown leaves the flag set.
  if (!g_qorScratchPatcherWasntHere) {
    std::memcpy(scratchpad, g_qorScratchPadSaveBuffer, qorScratchPad::kSize);
    g_qorScratchPatcherWasntHere = true;
  } else {
    std::memset(scratchpad + qorScratchPad::kInitialisedDataBytes, 0, qorScratchPad::kZeroedDataBytes);
  }

  qorInternal_FindHeapSizeInBytes();
  qorMemoryManager_ConfigureMemoryLayout();
  qorStackChecker_Startup();
  qorMemoryManager_Startup();
  PrintHeapLine(kAfterReservingHeap);

  // Has to follow the memory manager's start, since the start-up functions may allocate. From here
  // until shutdown, a newly constructed qorStaticInitialiser runs its start-up function at once.
  qorStaticInitialiser::RunInitialisers();
  PrintHeapLine(kAfterStaticInitialisers);

  qorSetMemoryConfiguration(qorInternal::FormatDebugString(kMemoryConfigurationFormat, kMainMemoryBytes / kMegabyte));
  ResetVectorUnit0();
  s_started = true;
  return true;
}

void qorShutdownRunTimeEnvironment() {
  using namespace qorRunTimeEnvironmentImpl;
  if (!s_started) qorFatalErrorMinimal();
  PrintHeapLine(kBeforeStaticDestructors);
  // Comes before the memory manager stops, so that shutdown functions can still release heap
  // memory.
  qorStaticInitialiser::RunDestructors();
  PrintHeapLine(kAfterStaticDestructors);
  qorMemoryManager_Shutdown();
  qorStackChecker_Shutdown();
  // Allows a later start-up to go through the whole sequence again, including every recorded
  // static initialiser.
  s_started = false;
}

qorPerformanceMode qorPerformanceManagerGetMode() {
  return qorRunTimeEnvironmentImpl::s_performanceMode;
}

void qorPerformanceManagerSetMode(qorPerformanceMode mode) {
  qorMemoryManager::VerifyHeap();
  qorRunTimeEnvironmentImpl::s_performanceMode = mode;
}

void qorInternal_SetBorderColor(int) {
  // The display's background-colour register takes opaque black, whatever colour is asked for.
  platform::gs::WritePrivileged(qorRunTimeEnvironmentImpl::kBorderColourRegister,
                                qorRunTimeEnvironmentImpl::kBorderColour);
}
