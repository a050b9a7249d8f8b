#include "tests/support/TS_GameRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace effectsGameRunTest {

// The walk on the sample disc: the effect services start in their order, the player's effects are asked for by
// name and those the disc has load (the robot's wake, "Player Ripple", and the car's two kick-ups and its
// exhaust), two runs draw alike, and the level's end deletes every effect.
TEST(EffectsGameRun, TheLevelStartsStepsAndEndsItsEffectsInOrderAndRunsAlike) {
  const std::vector<std::string> arguments = {"--no-intro", "--headless", "--frames", "400", "--pad-script",
                                              ROBOTS_SOURCE_DIR "/tests/shell/walk.pad", "--frame-hash"};
  const tsGameRun first = tsRunGame(ROBOTS_GAME_PROGRAM, arguments);
  ASSERT_EQ(first.status, 0) << first.output;
  const std::vector<std::string> order = {
      "Effects manager: phase one\n",
      "Effect system: phase one, wheel snow (256, 2.0), particle buffers 96/16/24/16/8\n",
      "Effects manager: phase two\n",
      "Effect system: phase two\n",
  };
  std::size_t at = 0;
  for (const std::string& line : order) {
    const std::size_t found = first.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " after " << at;
    at = found + line.size();
  }
  const std::size_t end = first.output.find("Effect system: shut down; ", at);
  ASSERT_NE(end, std::string::npos);
  const std::string summary = first.output.substr(end, first.output.find('\n', end) - end);
  EXPECT_NE(summary.find(", 4 loaded, 0 left"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("; 0 effect names"), std::string::npos) << "the player's effects are asked for";

  const tsGameRun second = tsRunGame(ROBOTS_GAME_PROGRAM, arguments);
  ASSERT_EQ(second.status, 0);
  const std::vector<std::string> hashes = tsFrameHashes(first.output);
  EXPECT_EQ(hashes.size(), 400u);
  EXPECT_EQ(hashes, tsFrameHashes(second.output));
}

}  // namespace effectsGameRunTest
