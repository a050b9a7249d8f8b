// The game program run headless with the display flags: frames are hashed the same in every run, the
// requested frame becomes a PNG file, the game runs at one frame per two refreshes, and "--frames N" ends the
// program through its shutdown with N frames shown and N refreshes of sound written.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  const std::string command = "cd '" + folder + "' && '" + ROBOTS_GAME_PROGRAM + "' --no-intro " + flags + " 2>&1";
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
  const FramesRun run = RunGameFrames(folder.Folder(), "--headless --frames 1000 --frame-hash");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(kShutdownEnd), std::string::npos) << run.output;
  const std::vector<std::string> hashes = tsFrameHashes(run.output);
  ASSERT_EQ(hashes.size(), 1000u);
  // The level fades in from black over its first half second, whose first frames can be equally black: the
  // count starts one second after the first game frame, an even number of refreshes on.
  const std::size_t first = tsFirstGameRefresh(hashes) + 60;
  ASSERT_LE(first + 600, hashes.size()) << "the game starts within 340 refreshes";
  int pictures = 0;
  for (std::size_t i = first; i < first + 600; ++i) pictures += i == first || hashes[i] != hashes[i - 1];
  EXPECT_EQ(pictures, 300);
  for (std::size_t i = first; i + 1 < first + 600; i += 2) {
    EXPECT_EQ(hashes[i], hashes[i + 1]) << "refresh " << i << ": each frame shows for two refreshes";
  }
}

// The game names the refresh of its first frame, and "--game-screenshot" and the pad script count from it: the
// disc image loads more slowly than the host folder, so the game starts later, yet from its first frame on both
// runs show the same pictures refresh by refresh and take the same game screenshot. Each game frame reads the
// pads once and shows for two refreshes.
TEST(GameHeadlessFrames, TheGamesFramesAreCountedFromItsFirstFrameHoweverLongLoadingTakes) {
  struct Run {
    tsTempDataRoot folder;
    FramesRun frames;
    long start = -1;
    std::string shot;
  };
  Run runs[2];
  const char* const sources[2] = {"", "--host-files "};
  for (int i = 0; i < 2; ++i) {
    Run& run = runs[i];
    run.folder.Write("cross.pad", "30 0 Cross\n40 0 -\n");
    run.frames = RunGameFrames(run.folder.Folder(), std::string(sources[i]) +
                                                        "--headless --frames 520 --frame-hash --pad-script cross.pad"
                                                        " --game-screenshot 0 --game-screenshot 200");
    ASSERT_EQ(run.frames.status, 0) << run.frames.output;
    EXPECT_EQ(testsupport::LinesStartingWith(run.frames.output, "first game frame at refresh ").size(), 1u);
    run.start = tsGameStartRefresh(run.frames.output);
    ASSERT_GT(run.start, 0) << run.frames.output;
    EXPECT_GE(static_cast<std::size_t>(run.start), tsLoadingScreenEnd(tsFrameHashes(run.frames.output)))
        << "after the loading screen";
    // Frame 30's press is read between the game's refreshes 59 and 60.
    const std::string& output = run.frames.output;
    const std::size_t press = output.find("Frame 30: port 0: \"Cross\" down\n");
    ASSERT_NE(press, std::string::npos) << output;
    EXPECT_NE(output.rfind("frame " + std::to_string(run.start + 59) + " hash ", press), std::string::npos);
    EXPECT_EQ(output.rfind("frame " + std::to_string(run.start + 60) + " hash ", press), std::string::npos);
    std::ifstream in(run.folder.Folder() + "/game-screenshot-200.png", std::ios::binary);
    run.shot.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_TRUE(std::filesystem::exists(run.folder.Folder() + "/game-screenshot-0.png"));
  }
  EXPECT_GT(runs[0].start, runs[1].start) << "the disc loads more slowly than the host folder";
  const std::vector<std::string> disc = tsFrameHashes(runs[0].frames.output);
  const std::vector<std::string> host = tsFrameHashes(runs[1].frames.output);
  ASSERT_EQ(disc.size(), 520u);
  const std::size_t shown = disc.size() - static_cast<std::size_t>(runs[0].start);
  ASSERT_GT(shown, 200u);
  EXPECT_TRUE(std::equal(disc.begin() + runs[0].start, disc.end(), host.begin() + runs[1].start))
      << "the same pictures from the game's first frame on";
  EXPECT_GT(runs[0].shot.size(), 1000u);
  EXPECT_TRUE(runs[0].shot == runs[1].shot) << "the same game screenshot";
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
