// The ocean's surface follows the game's pause: on a disc copy whose configuration runs the ocean on every level,
// the water's pixels stay the same from one game frame to the next while the pause menu is up, and change
// from frame to frame while the game runs, the sky beside them standing still in both.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gameOceanPauseRun {

struct Box {
  const char* what;
  int x0, y0, x1, y1;
};
// The ocean at the horizon, left of the pause menu's rows, and the sky above it.
constexpr Box kOcean{"the ocean", 0, 240, 100, 262};
constexpr Box kSky{"the sky", 0, 100, 100, 130};

int Changed(const tlImage& a, const tlImage& b, const Box& box) {
  int changed = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) changed += a.At(x, y) != b.At(x, y);
  }
  return changed;
}

TEST(OceanPauseRun, PausedTheWaterStandsStillAndRunningItMoves) {
  tsTempDataRoot copy;
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), copy.Folder(),
                                  {{"configs/0_defs.tmd", "\"oceanSimulationAllLevels\" false",
                                    "\"oceanSimulationAllLevels\" true"}}),
            "");
  // Start at game frame 30 pauses the game; the pictures are two game frames (four refreshes) apart, long after.
  struct Run {
    const char* what;
    const char* script;
    bool paused;
  };
  const Run runs[] = {{"paused", "0 0 -\n30 0 Start\n32 0 -\n", true}, {"running", "0 0 -\n", false}};
  std::vector<std::string> commands;
  for (const Run& run : runs) {
    const std::string folder = std::string(run.what);
    copy.Write(folder + "/run.pad", run.script);
    commands.push_back("(" + ts::GameOnDiscCopyCommand(copy) + " --frames 500 --pad-script '" + folder +
                       "/run.pad' --game-screenshot 200 --game-screenshot 204 && mv game-screenshot-200.png "
                       "game-screenshot-204.png '" + folder + "/') 2>&1");
  }
  // One after the other: both write their pictures into the copy's folder before moving them.
  for (std::size_t i = 0; i < commands.size(); ++i) {
    std::string output;
    ASSERT_EQ(testsupport::RunCommand(commands[i], output), 0) << output;
  }
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    tlImage first, second;
    const std::string folder = copy.Folder() + "/" + run.what;
    ASSERT_TRUE(tlReadPng(folder + "/game-screenshot-200.png", first));
    ASSERT_TRUE(tlReadPng(folder + "/game-screenshot-204.png", second));
    EXPECT_EQ(Changed(first, second, kSky), 0) << "the view stands still";
    if (run.paused) {
      EXPECT_EQ(Changed(first, second, kOcean), 0);
    } else {
      // Well over a tenth of the patch moves with the waves.
      EXPECT_GT(Changed(first, second, kOcean), (kOcean.x1 - kOcean.x0) * (kOcean.y1 - kOcean.y0) / 10);
    }
  }
}

}  // namespace gameOceanPauseRun
