// A frame limit and a game screenshot on the command line: the run ends with status 0 whether the limit comes
// before the game's first frame (the screenshot is named as never come) or the screenshot's frame lies past the
// limit (the run waits for it and writes it). Before, a limit reached while the level loaded left the run
// going for ever.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace shFrameLimitRun {

TEST(FrameLimitRun, TheRunEndsWithStatusZeroWhetherTheScreenshotsFrameCameOrNot) {
  struct Case {
    int frames;
    bool written;
  };
  // The level's first frame comes a little past refresh 260: a limit of 100 ends the run while the level loads,
  // one of 300 lets the level start first and so runs on to game frame 60 (a little past refresh 320).
  const Case cases[] = {{100, false}, {300, true}};
  std::vector<std::string> commands;
  std::vector<tsTempDataRoot> folders(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    commands.push_back("cd '" + folders[i].Folder() + "' && timeout 120 '" + ROBOTS_GAME_PROGRAM +
                       "' --no-intro --data-root '" + ts::BuiltDisc().string() + "' --headless --frames " +
                       std::to_string(cases[i].frames) + " --game-screenshot 60 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].frames);
    EXPECT_EQ(statuses[i], 0) << outputs[i].substr(outputs[i].size() > 2000 ? outputs[i].size() - 2000 : 0);
    EXPECT_EQ(std::filesystem::exists(std::filesystem::path(folders[i].Folder()) / "game-screenshot-60.png"),
              cases[i].written);
    EXPECT_EQ(outputs[i].find("game-screenshot-60.png was not written") != std::string::npos, !cases[i].written);
  }
}

}  // namespace shFrameLimitRun
