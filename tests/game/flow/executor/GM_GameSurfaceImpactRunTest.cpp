// Surface impacts in the headless game: the robot, turned into its car beside the ramp, drops onto the ground
// and its hard landing strikes the ground through the car's collision: the ground's dirt takes an impact
// mark where the car fell, lying on the ground (0.05 above it, facing up), and the car's body a metal one.
// The same run laid again lays the same marks at the same places, and the dirt mark shows in the picture as
// its texture's dark spot where the car fell. The impacts are heard: the dirt's
// "Impact_Earth" and the metal's "Robot_Impact_Weapon" sound in the game's mix from the car's fall on.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WavSamples.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace gameSurfaceImpactRunTest {

// Walk, jump, turn the view, then Triangle: the robot becomes its car and drops onto the ground.
constexpr const char* kCarDropScript = R"(0    0  -
60   0  -  128 128 128 13
184  0  -  128 128 128 128
200  0  L1
202  0  -
260  0  -  13 128 128 128
290  0  -  128 128 128 128
300  0  TRIANGLE
302  0  -
400  0  -
)";

struct Mark {
  std::string texture;
  float x, y, z, nx, ny, nz;
};

std::vector<Mark> Marks(const std::string& output) {
  std::vector<Mark> marks;
  std::istringstream lines(output);
  const std::string prefix = "gmSurfaceImpactManager: ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    char texture[64] = {};
    Mark m{};
    if (std::sscanf(line.c_str() + prefix.size(), "%63s mark at %f %f %f normal %f %f %f", texture, &m.x, &m.y, &m.z,
                    &m.nx, &m.ny, &m.nz) == 7) {
      m.texture = texture;
      marks.push_back(m);
    }
  }
  return marks;
}

TEST(GameSurfaceImpact, TheCarsHardLandingMarksTheGroundWhereItFell) {
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : folders) {
    folder.Write("drop.pad", kCarDropScript);
    ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(),
                                    {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
              "");
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames 1000 --pad-script drop.pad 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  const std::vector<Mark> marks = Marks(outputs[0]);
  ASSERT_FALSE(marks.empty()) << outputs[0];
  const Mark* dirt = nullptr;
  bool metal = false;
  for (const Mark& m : marks) {
    if (m.texture == "ImpactMark_Dirt") dirt = &m;
    metal = metal || m.texture == "ImpactMark_Metal";
  }
  ASSERT_NE(dirt, nullptr) << outputs[0];
  EXPECT_TRUE(metal) << "the car's body is metal";
  // On the flat ground (height 0), facing up, beside the ramp where the robot stood.
  EXPECT_NEAR(dirt->z, 0.05f, 0.01f);
  EXPECT_NEAR(dirt->nz, 1.0f, 0.01f);
  EXPECT_NEAR(dirt->x, 5.0f, 1.0f);
  EXPECT_NEAR(dirt->y, -1.0f, 1.0f);
  const std::vector<Mark> again = Marks(outputs[1]);
  ASSERT_EQ(again.size(), marks.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    EXPECT_EQ(again[i].texture, marks[i].texture);
    EXPECT_EQ(again[i].x, marks[i].x);
    EXPECT_EQ(again[i].y, marks[i].y);
  }
}


// The dirt mark in the picture, a second after the fall (game frame 705, refresh 800), with the robot standing
// up again beside it: the dirt texture's dark spot on the sandy ground, the same on every row (both video
// fields), its edge fading smoothly into the ground, and the ground round it untouched.
constexpr std::uint32_t kGround = 0xF8E8D8;
// The texture's solid middle, dark earth, as the 16-bit picture keeps it, drawn among the scene's effects.
constexpr std::uint32_t kDirtSpot = 0x382008;

TEST(GameSurfaceImpact, TheDirtMarkShowsAsItsTexturesDarkSpotOnTheGroundWhereTheCarFell) {
  tsTempDataRoot folder;
  folder.Write("drop.pad", kCarDropScript);
  ASSERT_EQ(tsCopyDiscWithChanges(
                ts::BuiltDisc(), folder.Folder(),
                {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
            "");
  std::string output;
  const std::string command =
      ts::GameOnDiscCopyCommand(folder) + " --frames 820 --pad-script drop.pad --game-screenshot 705 2>&1";
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  ASSERT_FALSE(Marks(output).empty()) << output;
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-705.png", picture));
  const auto at = [&](int x, int y) { return picture.At(x, y) & 0xFFFFFF; };
  const auto channel = [](std::uint32_t c, int k) { return static_cast<int>(c >> (8 * k) & 0xFF); };
  // The middle, on four rows running and across the spot.
  for (int y = 355; y <= 358; ++y)
    for (int x : {300, 320, 340}) EXPECT_EQ(at(x, y), kDirtSpot) << x << "," << y << ": 0x" << std::hex << at(x, y);
  // The left edge on the same rows: the ground showing through, lighter than the middle, darker than the ground.
  for (int y = 355; y <= 358; ++y) {
    const std::uint32_t edge = at(280, y);
    for (int k = 0; k < 3; ++k) {
      EXPECT_GT(channel(edge, k), channel(kDirtSpot, k)) << y << ": 0x" << std::hex << edge;
      EXPECT_LT(channel(edge, k), channel(kGround, k)) << y << ": 0x" << std::hex << edge;
    }
  }
  // (The car's fading tread marks lie to its right, from x 380 to 440.)
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{400, 340}, {450, 357}, {320, 385}, {460, 360}})
    EXPECT_EQ(at(x, y), kGround) << x << "," << y << ": 0x" << std::hex << at(x, y);
  // The texture is read bilinear: across the fade from the ground into the spot (x 279 to 295) the colour
  // changes at nearly every pixel, never holding for three; read texel by texel it holds each texel's colour
  // for four pixels.
  for (int y = 356; y <= 357; ++y) {
    int run = 1, longest = 1;
    for (int x = 280; x <= 295; ++x) {
      run = at(x, y) == at(x - 1, y) ? run + 1 : 1;
      longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 2) << "row " << y;
  }
}

// The sound list's entry of one sound made silent.
tsDiscChange Silenced(const std::string& sound) {
  return {"soundlst.txt", "~" + sound + "\n\t{\n\t\tMinDist:        3\n\t\tVolume:         0.8",
          "~" + sound + "\n\t{\n\t\tMinDist:        3\n\t\tVolume:         0"};
}


// The car drop three times side by side: as built, with "Impact_Earth" silent, and with "Robot_Impact_Weapon"
// silent. Each silenced run's mix is the built one's up to the car's fall and loses a sound from then on.
TEST(GameSurfaceImpact, TheCarsHardLandingIsHeardThroughTheDirtsAndTheMetalsImpactSounds) {
  const tsDiscChange playerOnly{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""};
  const tsDiscChange noMusic{"configs/0_defs.tmd", "\"soundVolumeMusic\" 0.800000012", "\"soundVolumeMusic\" 0"};
  const std::vector<tsDiscChange> changes[3] = {
      {playerOnly, noMusic}, {playerOnly, noMusic, Silenced("Impact_Earth")}, {playerOnly, noMusic, Silenced("Robot_Impact_Weapon")}};
  tsTempDataRoot folders[3];
  std::vector<std::string> commands;
  for (int i = 0; i < 3; ++i) {
    folders[i].Write("drop.pad", kCarDropScript);
    ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folders[i].Folder(), changes[i]), "");
    commands.push_back(ts::GameOnDiscCopyCommand(folders[i]) + " --frames 900 --pad-script drop.pad --audio-out drop.wav 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const long start = tsGameStartRefresh(outputs[0]);
  ASSERT_GE(start, 0) << outputs[0];
  ASSERT_FALSE(Marks(outputs[0]).empty()) << "the car fell hard: " << outputs[0];
  std::vector<std::int16_t> mixes[3];
  for (int i = 0; i < 3; ++i) {
    mixes[i] = ts::WavSamples(folders[i].Folder() + "/drop.wav");
    ASSERT_FALSE(mixes[i].empty());
  }
  // The pad frame a sample index (both channels) falls in: frame K is read before refresh start + 2K.
  const auto frameOf = [&](std::size_t sample) {
    return (static_cast<double>(sample / 2) / 48000.0 * 60000.0 / 1001.0 - static_cast<double>(start)) / 2.0;
  };
  const char* silenced[3] = {"", "Impact_Earth", "Robot_Impact_Weapon"};
  double firstFrames[3] = {};
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(silenced[i]);
    const std::size_t length = std::min(mixes[0].size(), mixes[i].size());
    std::size_t first = length;
    for (std::size_t k = 0; k < length && first == length; ++k)
      if (mixes[0][k] != mixes[i][k]) first = k;
    ASSERT_LT(first, length) << "the sound is heard";
    // Triangle at frame 300 folds the robot into the car, which falls onto the ground some 40 frames later.
    firstFrames[i] = frameOf(first);
    EXPECT_GE(firstFrames[i], 330.0);
    EXPECT_LE(firstFrames[i], 360.0);
    // What the sound added: the loudest 50 ms of the difference.
    double loudest = 0.0;
    const std::size_t window = 4800;
    for (std::size_t at = first; at + window <= length; at += window / 2) {
      double sum = 0.0;
      for (std::size_t k = at; k < at + window; ++k) {
        const double d = double(mixes[0][k]) - double(mixes[i][k]);
        sum += d * d;
      }
      loudest = std::max(loudest, std::sqrt(sum / window));
    }
    EXPECT_GT(loudest, 300.0);
  }
  // The dirt and the car's metal are struck by the same landing: both sounds start within a frame.
  EXPECT_NEAR(firstFrames[1], firstFrames[2], 1.0);
}

}  // namespace gameSurfaceImpactRunTest
