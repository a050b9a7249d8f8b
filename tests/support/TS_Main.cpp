// Shared entry point of the test programs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

pid_t g_tsMainProcess = 0;
bool g_tsRunEnded = false;

// A program runs all its tests in one process: one that ends before they have all run (a test, or the code
// it drives, reaching exit or the fatal path) would hide the tests after it, and would pass them with status 0.
// Such an end names the test it happened in and fails the program. Children (forked tests, death tests)
// end as they will.
void tsCheckTheRunEnded() {
  if (g_tsRunEnded || getpid() != g_tsMainProcess) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test != nullptr)
    std::fprintf(stderr, "\n[  ENDED   ] %s.%s ended the program before its tests had all run\n", test->test_suite_name(),
                 test->name());
  else
    std::fprintf(stderr, "\n[  ENDED   ] the program ended before its tests had all run\n");
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  if (::testing::GTEST_FLAG(internal_run_death_test).empty()) {
    g_tsMainProcess = getpid();
    std::atexit(tsCheckTheRunEnded);
  }
  const int status = RUN_ALL_TESTS();
  g_tsRunEnded = true;
  return status;
}
