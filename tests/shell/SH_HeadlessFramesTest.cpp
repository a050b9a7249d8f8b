// The game program run headless with the display flags: frames are hashed the same in every run, the
// requested frame becomes a PNG file, the game runs at one frame per two refreshes, and "--frames N" ends the
// program through its shutdown with N frames shown and N refreshes of sound written.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct FramesRun {
  int status = -1;
  std::string output;
  std::vector<std::string> hashLines;
};

FramesRun RunGameFrames(const std::string& folder, const std::string& flags) {
  const std::string command = "cd '" + folder + "' && '" + ROBOTS_GAME_PROGRAM + "' " + flags + " 2>&1";
  FramesRun run;
  run.status = testsupport::RunCommand(command, run.output);
  run.hashLines = testsupport::LinesStartingWith(run.output, "frame ");
  return run;
}

const char kShutdownEnd[] = "(after calling static destructors)";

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
  EXPECT_NE(first.output.find(kShutdownEnd), std::string::npos) << "a limit reached in the boot screen still ends "
                                                                   "through the shutdown";
}

// NTSC: 59.94 refreshes a second, 29.97 game frames.
TEST(GameHeadlessFrames, SixHundredRefreshesAfterTheFirstGameFrameHoldThreeHundredFrames) {
  tsTempDataRoot folder;
  const FramesRun run = RunGameFrames(folder.Folder(), "--headless --frames 900 --frame-hash");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(kShutdownEnd), std::string::npos) << run.output;
  const std::vector<std::string> hashes = tsFrameHashes(run.output);
  ASSERT_EQ(hashes.size(), 900u);
  // The level fades in from black over its first half second, whose first frames can be equally black: the
  // count starts one second after the first game frame, an even number of refreshes on.
  const std::size_t first = tsFirstGameRefresh(hashes) + 60;
  ASSERT_LE(first + 600, hashes.size()) << "the game starts within 240 refreshes";
  int pictures = 0;
  for (std::size_t i = first; i < first + 600; ++i) pictures += i == first || hashes[i] != hashes[i - 1];
  EXPECT_EQ(pictures, 300);
  for (std::size_t i = first; i + 1 < first + 600; i += 2) {
    EXPECT_EQ(hashes[i], hashes[i + 1]) << "refresh " << i << ": each frame shows for two refreshes";
  }
}

// The WAV runs from the first refresh to the last one shown: silence until the sound driver mixes.
TEST(GameHeadlessFrames, TheAudioFileHoldsTheRefreshesShown) {
  tsTempDataRoot folder;
  struct Case {
    unsigned frames;
    double lowSeconds, highSeconds;  // PAL refreshes in the boot screen, NTSC in the game
  };
  const Case cases[] = {{40, 0.8, 0.8}, {400, 400 / 59.94, 400 / 50.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const FramesRun run = RunGameFrames(
        folder.Folder(), "--headless --frame-hash --audio-out out.wav --frames " + std::to_string(c.frames));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.hashLines.size(), c.frames);
    std::ifstream in(folder.Folder() + "/out.wav", std::ios::binary);
    const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(wav.size(), 44u);
    const double frames = static_cast<double>(wav.size() - 44) / 4.0;
    // One 5 ms block either way.
    EXPECT_GE(frames, c.lowSeconds * 48000.0 - 240.0);
    EXPECT_LE(frames, c.highSeconds * 48000.0 + 240.0);
  }
}

}  // namespace
