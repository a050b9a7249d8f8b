// Shared entry point of the test programs.
#include <gtest/gtest.h>

#include <fnmatch.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// True when `name` matches one of the ':'-separated patterns (* and ? as GoogleTest reads them).
bool tsMatchesAny(const std::string& name, const std::string& patterns) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = patterns.find(':', start);
    const std::string pattern = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// True when the program has a test of that full name.
bool tsHasTest(const std::string& name) {
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      if (name == std::string(suite.name()) + "." + suite.GetTestInfo(j)->name()) return true;
    }
  }
  return false;
}

// The ctest entries of a long program may each take a share of it: ROBOTS_TEST_ONLY names the one test an entry
// runs alone, ROBOTS_TEST_SKIP the tests (':'-separated) that the program's other entries leave to those. Either
// narrows the filter given on the command line or in GTEST_FILTER, which picks tests as before.
// False when the entry names a test the program does not have (renamed or moved: the entry list must follow).
bool tsApplyEntryShare() {
  std::string filter = ::testing::GTEST_FLAG(filter);
  if (const char* only = std::getenv("ROBOTS_TEST_ONLY"); only != nullptr && *only != '\0') {
    if (!tsHasTest(only)) {
      std::fprintf(stderr, "[  ENTRY   ] this program has no test %s (ROBOTS_TEST_ONLY)\n", only);
      return false;
    }
    const std::size_t dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? "" : filter.substr(dash + 1);
    const bool picked = tsMatchesAny(only, positive.empty() ? "*" : positive) && !tsMatchesAny(only, negative);
    ::testing::GTEST_FLAG(filter) = picked ? std::string(only) : "-*";
  } else if (const char* skip = std::getenv("ROBOTS_TEST_SKIP"); skip != nullptr && *skip != '\0') {
    ::testing::GTEST_FLAG(filter) = filter + (filter.find('-') == std::string::npos ? "-" : ":") + skip;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  if (::testing::GTEST_FLAG(internal_run_death_test).empty()) {
    if (!tsApplyEntryShare()) return 1;
    g_tsMainProcess = getpid();
    std::atexit(tsCheckTheRunEnded);
  }
  const int status = RUN_ALL_TESTS();
  g_tsRunEnded = true;
  return status;
}
