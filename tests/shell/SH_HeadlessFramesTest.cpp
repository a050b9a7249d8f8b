// The game program run headless with the display flags: frames are hashed the same in every run, and the
// requested frame becomes a PNG file.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct FramesRun {
  int status = -1;
  std::string output;
  std::vector<std::string> hashLines;
};

FramesRun RunGameFrames(const std::string& folder, const std::string& flags) {
  const std::string command = "cd '" + folder + "' && '" + ROBOTS_GAME_PROGRAM + "' " + flags + " 2>/dev/null";
  FramesRun run;
  run.status = testsupport::RunCommand(command, run.output);
  run.hashLines = testsupport::LinesStartingWith(run.output, "frame ");
  return run;
}

}  // namespace

TEST(GameHeadlessFrames, TwoRunsPrintTheSameHashesAndTheScreenshotIsWritten) {
  tsTempDataRoot folder;
  const FramesRun first = RunGameFrames(folder.Folder(), "--headless --frames 5 --frame-hash --screenshot 2");
  const FramesRun second = RunGameFrames(folder.Folder(), "--headless --frames 5 --frame-hash");
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;
  ASSERT_EQ(first.hashLines.size(), 5u) << first.output;
  EXPECT_EQ(first.hashLines, second.hashLines);
  EXPECT_EQ(first.hashLines[0].rfind("frame 0 hash ", 0), 0u);
  EXPECT_EQ(first.hashLines[0].size(), std::string("frame 0 hash ").size() + 16);
  EXPECT_TRUE(std::filesystem::exists(folder.Folder() + "/screenshot-2.png"));
  EXPECT_FALSE(std::filesystem::exists(folder.Folder() + "/screenshot-3.png"));
}
