/*
 * Checks that recorded pairs of start and stop functions run in record order and are undone in
 * reverse. Each function appends a sign and a letter to g_trace, so a single string shows the
 * whole order of calls. The passes change state that belongs to the process, so the two order
 * tests run in a child process and begin with an empty trace.
 */
#include "foundation/support/QOR_StaticInitialiser.h"

#include "tests/support/TS_ChildProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace qorStaticInitialiserTest {

std::string g_trace;

void StartA() {
  g_trace += "+A";
}
void StopA() {
  g_trace += "-A";
}
void StartB() {
  g_trace += "+B";
}
void StopB() {
  g_trace += "-B";
}
void StartC() {
  g_trace += "+C";
}
void StopC() {
  g_trace += "-C";
}
// Records another initialiser while the start-up runs.
void StartRecordingC() {
  g_trace += "+R";
  static qorStaticInitialiser recordedLate(StartC, StopC);
}

TEST(StaticInitialiser, RunsInRecordOrderAndUndoesInReverse) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              // Whatever the program itself recorded runs first; the trace shows only this test's functions.
              const int before = qorStaticInitialiser::GetCount();
              static qorStaticInitialiser a(StartA, StopA);
              // A null start function adds nothing to the trace, yet the record still counts as
              // started, which is why the started count below reaches before + 3.
              static qorStaticInitialiser onlyStop(nullptr, StopB);
              static qorStaticInitialiser b(StartB, nullptr);
              EXPECT_EQ(qorStaticInitialiser::GetCount(), before + 3);
              EXPECT_EQ(g_trace, "");

              qorStaticInitialiser::RunInitialisers();
              EXPECT_EQ(g_trace, "+A+B");
              EXPECT_EQ(qorStaticInitialiser::GetStartedCount(), before + 3);
              qorStaticInitialiser::RunInitialisers();  // nothing left to run
              EXPECT_EQ(g_trace, "+A+B");

              static qorStaticInitialiser late(StartC, StopC);  // after the start-up: runs at once
              EXPECT_EQ(g_trace, "+A+B+C");

              qorStaticInitialiser::RunDestructors();
              // Undoing goes late, b, onlyStop, a; b has no stop function, so -B comes from
              // onlyStop.
              EXPECT_EQ(g_trace, "+A+B+C-C-B-A");
              EXPECT_EQ(qorStaticInitialiser::GetStartedCount(), 0);
            }));
}

TEST(StaticInitialiser, ARecordMadeDuringStartUpRunsInTheSamePass) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              static qorStaticInitialiser recorder(StartRecordingC, StopA);
              qorStaticInitialiser::RunInitialisers();
              EXPECT_EQ(g_trace, "+R+C");
              qorStaticInitialiser::RunDestructors();
              // The recorder was recorded first, so its stop function, StopA, runs after the one
              // recorded from inside it.
              EXPECT_EQ(g_trace, "+R+C-C-A");
            }));
}

TEST(StaticInitialiserDeathTest, RecordingPastTheCapacityIsFatal) {
  EXPECT_EXIT(
      {
        for (int i = 0; i <= qorStaticInitialiser::kCapacity; ++i) new qorStaticInitialiser(StartA);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace qorStaticInitialiserTest
