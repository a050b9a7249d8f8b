/*
 * Checks how command-line words become an aspect ratio and two time limits. A table pairs argument
 * lists with the values expected from them, and one test walks the table, giving each row a child
 * process. In the child the order matters: the manager is not yet running, Startup takes the
 * words, the getters are read, and after Shutdown the same getters must be back at their defaults.
 * What Startup prints to stderr is checked too, because malformed values are reported there while
 * a short list stays silent.
 */
#include "game/flow/level/GM_DemoDiscSegmentManager.h"

#include "tests/support/TS_ChildProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tenth of the largest float, returned by both getters when no limit was taken. EXPECT_EQ
// compares exactly, so this literal must give the very float the manager uses.
constexpr float kNoLimit = 3.4028235e37f;

struct LauncherCase {
  const char* name;
  std::vector<std::string> arguments;  // after the program's name
  // 2 when the second argument is "1" and the list is accepted, otherwise 0.
  int aspect;
  float inactivity;
  float gamePlay;
  // Set for lists of five with a malformed value; lists that are too short are dropped without a
  // message.
  bool debugLine;
};

// The second argument decides the aspect, the fourth the inactivity limit, the fifth the play
// limit: {"3", "0", "1", "5", "7"} gives 0, 5 and 7. One malformed value discards all five, even
// where the others are good.
const LauncherCase kLauncherCases[] = {
    {"no arguments", {}, 0, kNoLimit, kNoLimit, false},
    {"four values", {"0", "1", "0", "60"}, 0, kNoLimit, kNoLimit, false},
    {"the launcher's five", {"0", "1", "0", "60", "300"}, 2, 60.0f, 300.0f, false},
    {"aspect 0", {"3", "0", "1", "5", "7"}, 0, 5.0f, 7.0f, false},
    {"aspect 2 is not widescreen", {"0", "2", "0", "60", "300"}, 0, 60.0f, 300.0f, false},
    {"limits of 0 are limits", {"0", "1", "0", "0", "0"}, 2, 0.0f, 0.0f, false},
    {"largest values", {"65535", "1", "65535", "65535", "65535"}, 2, 65535.0f, 65535.0f, false},
    {"extra arguments after the five", {"0", "1", "0", "60", "300", "x"}, 2, 60.0f, 300.0f, false},
    {"a value past 65535", {"0", "1", "0", "65536", "300"}, 0, kNoLimit, kNoLimit, true},
    {"a negative value", {"0", "1", "0", "-1", "300"}, 0, kNoLimit, kNoLimit, true},
    {"a value with letters", {"0", "1", "0", "60s", "300"}, 0, kNoLimit, kNoLimit, true},
    {"an empty value", {"0", "", "0", "60", "300"}, 0, kNoLimit, kNoLimit, true},
    {"a sign", {"0", "+1", "0", "60", "300"}, 0, kNoLimit, kNoLimit, true},
};

// The manager's settings are taken once per program: each case runs in a program of its own.
TEST(DemoDiscSegmentManager, TakesTheLaunchersFiveValuesOrNone) {
  for (const LauncherCase& c : kLauncherCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(0, testsupport::RunInChildProcess([&c] {
                std::vector<std::string> words = {"game"};
                words.insert(words.end(), c.arguments.begin(), c.arguments.end());
                // The pointers lead into the strings of words, so words must be complete before
                // this loop; a later insertion could move them. The closing null follows C's argv
                // and is not part of the count passed to Startup.
                std::vector<char*> argv;
                for (std::string& word : words) argv.push_back(word.data());
                argv.push_back(nullptr);
                EXPECT_FALSE(gmDemoDiscSegmentManager::IsRunning());
                ::testing::internal::CaptureStderr();
                gmDemoDiscSegmentManager::Startup(static_cast<int>(words.size()), argv.data());
                const std::string debug = ::testing::internal::GetCapturedStderr();
                EXPECT_TRUE(gmDemoDiscSegmentManager::IsRunning());
                EXPECT_EQ(gmDemoDiscSegmentManager::GetAspectRatio(), c.aspect);
                EXPECT_EQ(gmDemoDiscSegmentManager::GetTimeLimitForInactivity(), c.inactivity);
                EXPECT_EQ(gmDemoDiscSegmentManager::GetTimeLimitForGamePlay(), c.gamePlay);
                if (c.debugLine) {
                  EXPECT_NE(debug.find("none taken"), std::string::npos) << debug;
                  // The first newline must be the last character. Empty text would pass as well,
                  // since npos equals 0 - 1, but the check above already rules that out.
                  EXPECT_EQ(debug.find('\n'), debug.size() - 1) << "one line: " << debug;
                } else {
                  EXPECT_EQ(debug, "");
                }
                gmDemoDiscSegmentManager::Shutdown();
                EXPECT_FALSE(gmDemoDiscSegmentManager::IsRunning());
                // The values went with the launcher: a later start without them has no limits.
                EXPECT_EQ(gmDemoDiscSegmentManager::GetAspectRatio(), 0);
                EXPECT_EQ(gmDemoDiscSegmentManager::GetTimeLimitForInactivity(), kNoLimit);
                EXPECT_EQ(gmDemoDiscSegmentManager::GetTimeLimitForGamePlay(), kNoLimit);
              }));
  }
}

}  // namespace
