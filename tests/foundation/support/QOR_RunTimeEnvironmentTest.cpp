/*
 * Checks how the run-time environment starts and stops: program arguments, default settings,
 * scratchpad contents, heap reports and the order of static initialisers. Two initialisers defined
 * here write to g_initialiserLog, and the tests compare that log with the captured debug output
 * and the state of the heap. Tests that start the environment do so in a child process or inside a
 * death test, so its global state does not reach the other tests. Shutdown is valid only after a
 * start-up, and a start-up while already running changes nothing.
 */
#include "foundation/support/QOR_RunTimeEnvironment.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_ScratchPad.h"
#include "foundation/support/QOR_StaticInitialiser.h"
#include "platform/ee/EE_Memory.h"
#include "platform/gs/GS_Synthesiser.h"
#include "tests/support/TS_ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace qorRunTimeEnvironmentTest {

// What the static initialisers of this file saw. They only run when a test starts the run-time.
struct InitialiserLog {
  // Appended to across start-up and shutdown alike, so a test that wants one phase alone has to
  // clear it first.
  std::vector<std::string> events;
  bool heapUpAtStartup = false;
  bool heapUpAtShutdown = false;
  // Allocated by FirstStartup and released by FirstShutdown, so it is held for as long as the
  // run-time is up.
  void* block = nullptr;
};
InitialiserLog g_initialiserLog;

// Large enough to show in heap figures printed with three decimals: with 16 bytes on top it is
// about 0.0625 MB.
constexpr unsigned kInitialiserBlockBytes = 65536;

// Allocating from within an initialiser shows that the heap is usable by then, not merely that the
// pool pointer is set.
void FirstStartup() {
  g_initialiserLog.events.push_back("first startup");
  g_initialiserLog.heapUpAtStartup = g_qorMemoryPool != nullptr;
  g_initialiserLog.block = qorMallocRelease(kInitialiserBlockBytes);
}
// Freeing here makes the total free heap rise between the two lines that shutdown prints.
void FirstShutdown() {
  g_initialiserLog.events.push_back("first shutdown");
  g_initialiserLog.heapUpAtShutdown = g_qorMemoryPool != nullptr;
  qorFreeRelease(g_initialiserLog.block);
}
void SecondStartup() {
  g_initialiserLog.events.push_back("second startup");
}
void SecondShutdown() {
  g_initialiserLog.events.push_back("second shutdown");
}

// Objects in one source file are constructed in the order of their definitions, and the tests
// expect start-up to follow that order and shutdown to reverse it. Swapping these two lines would
// break the expected event lists.
qorStaticInitialiser s_firstInitialiser(FirstStartup, FirstShutdown);
qorStaticInitialiser s_secondInitialiser(SecondStartup, SecondShutdown);

// One parsed report line. `when` keeps its leading space, and the expected strings in the tests
// include it.
struct HeapLine {
  double megabytes;
  std::string when;
};

// Picks the free-heap lines out of the debug output.
std::vector<HeapLine> HeapLines(const std::string& output) {
  std::vector<HeapLine> lines;
  const std::string prefix = "Heap memory total free: ";
  for (std::size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1)) {
    // If the last line has no newline, `end` is npos and the length becomes huge, which substr
    // cuts to the rest of the output.
    const std::size_t end = output.find('\n', at);
    const std::string line = output.substr(at + prefix.size(), end - at - prefix.size());
    // The output has two spaces after "MB". Skipping three characters leaves one, so "1.500MB
    // (after x)" gives 1.5 and " (after x)".
    const std::size_t mb = line.find("MB ");
    lines.push_back({std::atof(line.substr(0, mb).c_str()), line.substr(mb + 3)});
  }
  return lines;
}

// Must give the same text as the debug output, because the start-up test searches for it
// literally. For example, 1572864 bytes become "1.500".
std::string FormatMegabytes(unsigned bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", bytes / 1048576.0);
  return text;
}

// With two arguments nothing is stored, not even the program name. With one, the caller's own
// pointers are kept, which is why the comparisons after that call are on addresses. With none, the
// count and the vector are cleared but the name from the earlier call stays. The child process
// keeps these pointers to local arrays away from the other tests.
TEST(RunTimeEnvironment, ProgramArgumentsAreKeptOnlyWhenThereIsExactlyOne) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              EXPECT_STREQ(g_qorProgramFullFilename, "UnknownProgramRtl.elf");
              char name[] = "cdrom0:\\GAME\\ROBOTS.ELF;1";
              char extra[] = "-windowed";
              char* two[] = {name, extra, nullptr};
              qorSetProgramArguments(2, two);
              EXPECT_EQ(g_qorProgramArgumentArgC, 0);
              EXPECT_EQ(g_qorProgramArgumentArgV, nullptr);
              EXPECT_STREQ(g_qorProgramFullFilename, "UnknownProgramRtl.elf");

              char* one[] = {name, nullptr};
              qorSetProgramArguments(1, one);
              EXPECT_EQ(g_qorProgramArgumentArgC, 1);
              EXPECT_EQ(g_qorProgramArgumentArgV, one);
              EXPECT_EQ(g_qorProgramFullFilename, name);

              qorSetProgramArguments(0, nullptr);
              EXPECT_EQ(g_qorProgramArgumentArgC, 0);
              EXPECT_EQ(g_qorProgramArgumentArgV, nullptr);
              EXPECT_EQ(g_qorProgramFullFilename, name);
            }));
}

TEST(RunTimeEnvironment, ProgramFileNameFollowsTheLastBackslash) {
  struct Case {
    const char* full;
    const char* name;
  };
  const Case cases[] = {
      {"cdrom0:\\GAME\\ROBOTS.ELF;1", "ROBOTS.ELF;1"},
      {"robots.elf", "robots.elf"},
      {"host0:build/bin/game", "host0:build/bin/game"},  // only backslashes separate
      {"folder\\", ""},
      {"", ""},
  };
  // This test runs in the common process, so the full name is put back at the end and the short
  // name is derived from it once more.
  const char* saved = g_qorProgramFullFilename;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    g_qorProgramFullFilename = c.full;
    // Sets g_qorProgramFilename from the full name: the part after the last backslash, or the
    // whole name if there is none. A trailing backslash therefore gives an empty name.
    qorStartupRunTimeEnvironment_Generic();
    EXPECT_STREQ(g_qorProgramFilename, c.name);
  }
  g_qorProgramFullFilename = saved;
  qorStartupRunTimeEnvironment_Generic();
}

TEST(RunTimeEnvironment, SharedSettingsStartAtTheirDefaults) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              EXPECT_EQ(qorPerformanceManagerGetMode(), 1);
              EXPECT_TRUE(g_qorUseFinalMedia);
              EXPECT_EQ(std::string(g_Host0.c_str()), "host0:");
              EXPECT_STREQ(g_qorProgramFilename, "UnknownProgramRtl.elf");
              // Still false here because nothing has started the environment; the start-up test
              // expects it to be true afterwards.
              EXPECT_FALSE(g_qorScratchPatcherWasntHere);
            }));
}

TEST(RunTimeEnvironment, TheBorderIsOpaqueBlackWhateverColourIsAsked) {
  constexpr std::uint32_t kBgColor = 0x120000E0;
  // Writes a pattern and reads it back to find out whether registers hold their values; without
  // that the checks below would mean nothing.
  platform::gs::WritePrivileged(kBgColor, 0x12345678);
  if (platform::gs::ReadPrivileged(kBgColor) != 0x12345678) GTEST_SKIP() << "this GS model keeps no registers";
  for (int colour : {0x00FF00, 0, -1}) {
    // The pattern is written again for each colour, otherwise the black left by the previous round
    // would pass even if the call did nothing.
    platform::gs::WritePrivileged(kBgColor, 0x12345678);
    qorInternal_SetBorderColor(colour);
    EXPECT_EQ(platform::gs::ReadPrivileged(kBgColor), 0xFF000000u) << colour;
  }
}

TEST(RunTimeEnvironment, StartUpReadiesMemoryBeforeTheStaticInitialisers) {
  EXPECT_EQ(
      0, testsupport::RunInChildProcess([] {
        // The scratchpad's initial image: everything but the pool part must arrive as it is.
        for (unsigned i = 0; i < qorScratchPad::kSize; ++i) {
          // Since 13 is odd, the low byte takes 256 different values before it repeats, so a copy
          // that is shifted by a few bytes does not match.
          g_qorScratchPadSaveBuffer[i] = static_cast<std::uint8_t>(i * 13 + 1);
        }
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(qorStartupRunTimeEnvironment());
        const std::string output = ::testing::internal::GetCapturedStderr();

        EXPECT_TRUE(g_initialiserLog.heapUpAtStartup);
        EXPECT_EQ(g_initialiserLog.events, (std::vector<std::string>{"first startup", "second startup"}));
        EXPECT_TRUE(g_qorMemoryPool->ContainsBlock(g_initialiserLog.block));

        const std::vector<HeapLine> lines = HeapLines(output);
        ASSERT_EQ(lines.size(), 2u) << output;
        EXPECT_EQ(lines[0].when, " (after reserving Sony heap area)");
        EXPECT_EQ(lines[1].when, " (after static initialisers)");
        // Measured while the first initialiser holds its block. The earlier report was printed
        // before that allocation, so it must show 65536 + 16 bytes more, the 16 being what the
        // allocator takes on top of a block this size.
        const unsigned freeNow = qorMemoryAllocator::GetTotalFree();
        EXPECT_NE(output.find("Heap memory total free: " + FormatMegabytes(freeNow + kInitialiserBlockBytes + 16) +
                              "MB  (after reserving Sony heap area)\n"),
                  std::string::npos)
            << output;
        EXPECT_NE(
            output.find("Heap memory total free: " + FormatMegabytes(freeNow) + "MB  (after static initialisers)\n"),
            std::string::npos)
            << output;

        EXPECT_TRUE(g_qorScratchPatcherWasntHere);
        // Only the first kVariableBytes are compared; the pool part behind them is in use and need
        // not match the image.
        EXPECT_EQ(0, std::memcmp(platform::ee::Scratchpad(), g_qorScratchPadSaveBuffer, qorScratchPad::kVariableBytes));
        EXPECT_EQ(std::get_terminate(), qorInternal_StandardLibraryError);

        // The memory configuration now stands in fatal-error reports.
        const std::string report =
            qorFatalError_CreateMessage(qorMessageDialogType_FatalError, "text", nullptr, "file", 1);
        EXPECT_NE(report.find("  32MB Retail "), std::string::npos) << report;
      }));
}

TEST(RunTimeEnvironment, SecondStartUpTouchesNothing) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              ASSERT_TRUE(qorStartupRunTimeEnvironment());
              std::uint8_t* scratchpad = platform::ee::Scratchpad();
              // A byte that start-up would not leave everywhere, so both a fresh copy of the image
              // and a clearing would be noticed.
              std::memset(scratchpad, 0x77, qorScratchPad::kVariableBytes);
              qorMemoryAllocator* normal = g_qorMemoryPool;
              // A live block shows that the heap was not built anew: the same pool must still
              // contain it and report the same free bytes.
              void* block = qorInternal_OperatorNew(500);
              const unsigned freeBytes = normal->GetFreeBytes();
              const std::size_t events = g_initialiserLog.events.size();

              EXPECT_TRUE(qorStartupRunTimeEnvironment());
              EXPECT_EQ(g_qorMemoryPool, normal);
              EXPECT_EQ(normal->GetFreeBytes(), freeBytes);
              EXPECT_TRUE(normal->ContainsBlock(block));
              EXPECT_EQ(g_initialiserLog.events.size(), events);
              for (unsigned i = 0; i < qorScratchPad::kVariableBytes; ++i) ASSERT_EQ(scratchpad[i], 0x77) << i;
            }));
}

TEST(RunTimeEnvironment, ShutdownRunsTheStaticDestructorsBeforeTheHeapStops) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              ASSERT_TRUE(qorStartupRunTimeEnvironment());
              // Drops the two start-up events so that the list compared below holds the shutdown
              // alone.
              g_initialiserLog.events.clear();
              ::testing::internal::CaptureStderr();
              qorShutdownRunTimeEnvironment();
              const std::string output = ::testing::internal::GetCapturedStderr();

              EXPECT_EQ(g_initialiserLog.events, (std::vector<std::string>{"second shutdown", "first shutdown"}));
              // The first initialiser goes down last and still has a block to free, so the pool
              // may disappear only after it.
              EXPECT_TRUE(g_initialiserLog.heapUpAtShutdown);
              EXPECT_EQ(g_qorMemoryPool, nullptr);
              // Both figures are rounded to 0.001 MB, so each can be off by 0.0005 and their
              // difference by 0.001. The tolerance of 0.0015 used below covers that.
              const std::vector<HeapLine> lines = HeapLines(output);
              ASSERT_EQ(lines.size(), 2u) << output;
              EXPECT_EQ(lines[0].when, " (before calling static destructors)");
              EXPECT_EQ(lines[1].when, " (after calling static destructors)");
              // The first initialiser's block went back in between.
              EXPECT_NEAR(lines[1].megabytes - lines[0].megabytes, (kInitialiserBlockBytes + 16) / 1048576.0, 0.0015);
            }));
}

TEST(RunTimeEnvironment, LaterStartClearsTheZeroedScratchPadData) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              ASSERT_TRUE(qorStartupRunTimeEnvironment());
              std::uint8_t* scratchpad = platform::ee::Scratchpad();
              std::memset(scratchpad, 0xFF, qorScratchPad::kVariableBytes);
              qorShutdownRunTimeEnvironment();
              // Shutdown has added its own events; without this the list would not start with
              // "first startup".
              g_initialiserLog.events.clear();

              EXPECT_TRUE(qorStartupRunTimeEnvironment());
              // A later start does not load the image again: the initialised data keeps the 0xFF
              // it held before the shutdown, and only the zeroed data behind it is cleared.
              for (unsigned i = 0; i < qorScratchPad::kInitialisedDataBytes; ++i) EXPECT_EQ(scratchpad[i], 0xFF) << i;
              for (unsigned i = qorScratchPad::kInitialisedDataBytes; i < qorScratchPad::kVariableBytes; ++i) {
                ASSERT_EQ(scratchpad[i], 0) << i;
              }
              EXPECT_NE(g_qorMemoryPool, nullptr);
              EXPECT_EQ(g_initialiserLog.events, (std::vector<std::string>{"first startup", "second startup"}));
              qorShutdownRunTimeEnvironment();
            }));
}

// Needs a process in which the run-time is not up. The tests above call
// qorStartupRunTimeEnvironment only in child processes, which keeps that true.
TEST(RunTimeEnvironmentDeathTest, ShutdownWithoutStartUpIsFatal) {
  EXPECT_EXIT(qorShutdownRunTimeEnvironment(), ::testing::ExitedWithCode(1), "Generic fatal error");
}

void Throw() {
  throw std::runtime_error("nobody catches this");
}

// The test framework catches what its statements throw; a noexcept frame lets nobody catch it.
void ThrowPastEveryone() noexcept {
  Throw();
}

// Start-up has to come first because it installs the terminate handler. The exception reaches the
// noexcept frame, std::terminate calls that handler, and the process ends with code 1.
TEST(RunTimeEnvironmentDeathTest, UncaughtExceptionEndsInTheFatalPath) {
  EXPECT_EXIT(
      {
        qorStartupRunTimeEnvironment();
        ThrowPastEveryone();
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace qorRunTimeEnvironmentTest
