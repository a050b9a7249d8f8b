// The road's walk (tests/shell/walk.pad) played headless: the walker goes out to the ramp and up it, the
// trigger on the ramp fires once a second after it is entered, the spawner it wakes brings its two creatures
// half a second apart at its two spawn points, where their figures stand in the picture while the walker
// stands still; back down and home, the trigger stays dead, and Start + Select ends the game with status 0.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kSky = 0x487098;
constexpr std::uint32_t kFigure = 0xF8F8F8;  // unlit: the figure's scene has no sun

std::string WalkScript() {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  const std::string here = __FILE__;
  const std::string root = source ? source : here.substr(0, here.rfind("/tests/"));
  return ts::SampleDataFileAt(root + "/tests/shell", "walk.pad");
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(Road, WalkingOntoTheRampFiresTheTriggerOnceAndTheTwoCreaturesAppear) {
  const std::string script = WalkScript();
  ASSERT_FALSE(script.empty());
  // Standing on the ramp from refresh 483: before the trigger fires, after the first creature, after both.
  // The road is played twice: both runs draw the same pictures and write the same sound.
  tsTempDataRoot folders[2];
  std::string outputs[2];
  std::string sounds[2];
  for (int run = 0; run < 2; ++run) {
    folders[run].Write("walk.pad", script);
    const std::string command = "cd '" + folders[run].Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                                "' --headless --frames 1800 --pad-script walk.pad --frame-hash --audio-out road.wav"
                                " --screenshot 495 --screenshot 540 --screenshot 600 2>&1";
    ASSERT_EQ(testsupport::RunCommand(command, outputs[run]), 0) << outputs[run];
    std::ifstream in(folders[run].Folder() + "/road.wav", std::ios::binary);
    sounds[run].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string& output = outputs[0];
  const tsTempDataRoot& folder = folders[0];
  const std::vector<std::string> hashes = testsupport::LinesStartingWith(output, "frame ");
  EXPECT_GT(hashes.size(), 900u) << "the walk is played to its Start + Select";
  EXPECT_EQ(hashes, testsupport::LinesStartingWith(outputs[1], "frame "));
  EXPECT_GT(sounds[0].size(), 44u);
  EXPECT_TRUE(sounds[0] == sounds[1]) << "two runs write the same sound";
  EXPECT_EQ(Count(output, "gmCreatureTrigger: trigger "), 1) << output;
  EXPECT_EQ(Count(output, "gmCreatureTrigger: trigger 40 fires \"RampSpawn\""), 1);
  const std::size_t first = output.find("gmCreatureSpawner: spawner 41 spawns creature 42 at 9.00 8.00 0.00");
  const std::size_t second = output.find("gmCreatureSpawner: spawner 41 spawns creature 43 at 8.50 4.00 0.00");
  ASSERT_NE(first, std::string::npos) << output;
  ASSERT_NE(second, std::string::npos) << output;
  EXPECT_LT(first, second);
  EXPECT_EQ(Count(output, "gmCreatureSpawner: "), 2) << "one pass of \"abw\"";
  EXPECT_NE(output.find("Frame 420: port 0: \"Select\" down"), std::string::npos) << output;
  EXPECT_NE(output.find("(after calling static destructors)"), std::string::npos) << "ends through the shutdown";

  struct Shot {
    int refresh;
    std::uint32_t first;
    std::uint32_t second;
  };
  const Shot shots[] = {{495, kSky, kSky}, {540, kFigure, kSky}, {600, kFigure, kFigure}};
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.refresh);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/screenshot-" + std::to_string(shot.refresh) + ".png", picture));
    for (const int y : {385, 390}) {
      EXPECT_EQ(picture.At(197, y) & 0xFFFFFF, shot.first) << "the first creature's figure at 197," << y;
      EXPECT_EQ(picture.At(358, y) & 0xFFFFFF, shot.second) << "the second's at 358," << y;
    }
  }
}

// The generator at the ramp's foot waits until the walker comes within its cylinder: its two grunts come a few
// game frames after the walk towards it starts (refresh 243) and stand in the picture soon after, where the
// sky showed before.
TEST(Road, TheGeneratorsGruntsComeAsTheWalkerNears) {
  const std::string script = WalkScript();
  ASSERT_FALSE(script.empty());
  tsTempDataRoot folder;
  folder.Write("walk.pad", script);
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --headless --frames 300 --pad-script walk.pad --frame-hash --screenshot 258"
                              " --screenshot 280 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  // The refresh drawn last before each generation.
  std::vector<int> refreshes;
  int refresh = -1;
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = std::min(output.find('\n', at), output.size());
    const std::string line = output.substr(at, end - at);
    if (line.rfind("frame ", 0) == 0) refresh = std::atoi(line.c_str() + 6);
    if (line.rfind("gmCreatureGenerator: generator 10 brings creature ", 0) == 0) refreshes.push_back(refresh);
    at = end + 1;
  }
  ASSERT_EQ(refreshes.size(), 2u) << output;
  for (const int r : refreshes) {
    EXPECT_GT(r, 243) << "not before the walker sets out";
    EXPECT_LT(r, 268) << "within a few frames of the walk";
  }
  const struct {
    int refresh;
    std::uint32_t colour;
  } shots[] = {{258, kSky}, {280, kFigure}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.refresh);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/screenshot-" + std::to_string(shot.refresh) + ".png", picture));
    for (const int y : {295, 305}) EXPECT_EQ(picture.At(320, y) & 0xFFFFFF, shot.colour) << "320," << y;
  }
}

}  // namespace
