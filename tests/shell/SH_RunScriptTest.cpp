// ./run's note before it starts the game: without a display (neither X11's nor Wayland's) it says once that the
// game runs headless and how to see a window, unless the game's flags ask for headless or for the help.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"

#include <gtest/gtest.h>

#include <string>

TEST(RunScript, WithoutADisplayTheNoteSaysOnceThatTheGameRunsHeadless) {
  struct Case {
    const char* environment;
    const char* flags;
    bool note;
  };
  const Case cases[] = {
      {"", "", true},
      {"", "--no-intro --frames 2700", true},
      {"DISPLAY=", "", true},
      {"DISPLAY=:0", "", false},
      {"WAYLAND_DISPLAY=wayland-0", "--no-intro", false},
      {"", "--no-intro --headless", false},
      {"", "--help", false},
      {"", "-h", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.environment) + " ./run " + c.flags);
    const std::string command = "cd '" + ts::CheckoutRoot() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                c.environment + " bash -c 'set -euo pipefail; source tools/setup.sh; " +
                                "robots_display_note " + c.flags + "' 2>&1";
    std::string output;
    ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
    const std::string note =
        "no display, so the game runs headless (no window); to see one, run it on a desktop or under xvfb-run "
        "(docs/running.md)\n";
    EXPECT_EQ(output, c.note ? note : "");
  }
}
