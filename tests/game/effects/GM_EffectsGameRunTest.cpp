#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace effectsGameRunTest {

// The walk on the sample disc: the effect services start in their order, the player's effects are asked for by
// name and those the disc holds load (the robot's wake "Player Ripple", the contrail of the glider the level
// places, "Glide Contrail", and the car's two kick-ups and its exhaust), two runs draw alike, and the level's
// end deletes every effect.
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
  // The player's five, the sixteen of the weapon families the level builds (their shots, muzzles, impacts,
  // rockets, grenades and blasts), the six the level places on its north edge, the light soldier's burst and
  // limb, and the health orbs' four (waiting and got, small and large: every level can drop them).
  EXPECT_NE(summary.find(", 33 loaded, 0 left"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("; 0 effect names"), std::string::npos) << "the player's effects are asked for";

  const tsGameRun second = tsRunGame(ROBOTS_GAME_PROGRAM, arguments);
  ASSERT_EQ(second.status, 0);
  const std::vector<std::string> hashes = tsFrameHashes(first.output);
  EXPECT_EQ(hashes.size(), 400u);
  EXPECT_EQ(hashes, tsFrameHashes(second.output));
}

// The boost jump's flames, drawn by a VU1 particle pipeline: on a disc copy whose companion pickup west of the
// pool gives the boost jump (ability bit 46) to slot 2, the robot walks over it and jumps twice. Each jump starts
// the two "Boost Jump" instances at its feet, whose orange sprites rise round the robot at the bottom of the
// view; the same frame of the same walk without the boost jump's effect file shows the ground there.
// The copy also leaves out the two soldiers south of the pickup (the light soldier 50 and the grenade soldier
// 80): they come at the robot as it walks and one stood behind its feet in the view, the flames drawn over
// its figure rather than the ground.
TEST(EffectsGameRun, TheBoostJumpsPipelineFlamesRiseRoundTheRobotsFeet) {
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  std::vector<tsDiscChange> changes = {{"Levels/Sample/creature.tdb",
                                        "\t\tNotDefault -0.5 -2.2 0\n\t\tNotDefault 24\n\t\tNotDefault 1",
                                        "\t\tNotDefault -0.5 -2.2 0\n\t\tNotDefault 46\n\t\tNotDefault 2"}};
  for (const tsDiscChange& change : tsSampleCreaturesLeftOut({50, 80})) changes.push_back(change);
  // Right to the pickup's row, ahead over it and stop; L1 jumps, and again once landed.
  const std::string script =
      "0 0 -\n20 0 - 128 128 255 128\n48 0 - 128 128 128 128\n56 0 - 128 128 128 0\n62 0 - 128 128 128 128\n"
      "90 0 L1 128 128 128 128\n92 0 - 128 128 128 128\n130 0 L1\n134 0 -\n200 0 -\n";
  struct Run {
    std::string output;
    tlImage picture;
  };
  auto run = [&](bool withEffect) {
    Run result;
    tsTempDataRoot root;
    EXPECT_EQ(tsCopyDiscWithChanges(disc, root.Folder(), changes), "");
    if (!withEffect) {
      const std::string remove = "zip -q -d '" + root.Folder() + "/GMD/gmd.zip' effects/BoostJump.fxb";
      EXPECT_EQ(std::system(remove.c_str()), 0);
    }
    root.Write("boost.pad", script);
    const std::string command = "cd '" + root.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                                "' --no-intro --data-root . --host-files --headless --pad-script boost.pad "
                                "--frames 300 --game-screenshot 270 2>&1";
    EXPECT_EQ(testsupport::RunCommand(command, result.output), 0) << result.output;
    EXPECT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-270.png", result.picture));
    return result;
  };
  const Run with = run(true);
  const Run without = run(false);
  EXPECT_NE(with.output.find("gmPickupManager: companion 70368744177664 to slot 2"), std::string::npos);
  auto summary = [](const std::string& output) {
    const std::size_t at = output.find("Effect system: shut down; ");
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
  };
  // Two names more are asked for than the disc holds: the medium soldier's riot shield and its break.
  EXPECT_NE(with.output.find("; 66 effect names asked for, 33 loaded, 0 left"), std::string::npos)
      << summary(with.output)
      << ": the wake, the car's two kick-ups and its exhaust, the boost jump, the weapon families' sixteen, the "
         "level's six placed effects, the light soldier's burst and limb and the health orbs' four";
  EXPECT_NE(without.output.find("; 66 effect names asked for, 32 loaded, 0 left"), std::string::npos)
      << summary(without.output);
  // Orange where the flames are, the ground's colour there without them.
  const struct {
    int x, y;
    std::uint32_t flame, ground;
  } points[] = {{496, 433, 0xF8C060, 0xF8E8D8}, {482, 431, 0xF8C888, 0xF8E8D8}};
  for (const auto& p : points) {
    EXPECT_EQ(with.picture.At(p.x, p.y) & 0xFFFFFF, p.flame) << p.x << "," << p.y;
    EXPECT_EQ(without.picture.At(p.x, p.y) & 0xFFFFFF, p.ground) << p.x << "," << p.y;
  }
  // Many flame pixels along the bottom of the view: red high, blue low.
  int flames = 0;
  for (int y = 380; y < 448; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t c = with.picture.At(x, y);
      flames += ((c >> 16) & 0xFF) >= 0xE0 && (c & 0xFF) <= 0x90 && ((c >> 8) & 0xFF) >= 0x90;
    }
  EXPECT_GT(flames, 100);
  int before = 0;
  for (int y = 380; y < 448; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t c = without.picture.At(x, y);
      before += ((c >> 16) & 0xFF) >= 0xE0 && (c & 0xFF) <= 0x90 && ((c >> 8) & 0xFF) >= 0x90;
    }
  EXPECT_EQ(before, 0);
}

// The robot's shade lighting: from the start it walks right to the pickup's row and ahead, into the long
// afternoon shadow that the baked sun shadow gives BoxC, and stops by the box's north corner. While it walks in
// the light its sunlit sides show white; in the shade its lighting blends towards the shadow's over 7 drawn
// frames (some white left half way), and standing in the shade it shows no sunlit white at all, only its grey.
TEST(EffectsGameRun, WalkingIntoBoxCsBakedShadowDarkensTheRobotOverSevenDrawnFrames) {
  tsTempDataRoot root;
  root.Write("shade.pad",
             "0 0 -\n20 0 - 128 128 255 128\n48 0 - 128 128 128 128\n56 0 - 128 128 128 0\n"
             "62 0 - 128 128 128 128\n150 0 -\n");
  std::string output;
  const std::string command = "cd '" + root.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --pad-script shade.pad --frames 420 --game-screenshot 88 "
                              "--game-screenshot 98 --game-screenshot 124 2>&1";
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  // The robot's pixels in the middle of the view below the horizon: sunlit white and shaded grey.
  const auto count = [&](int frame) {
    tlImage picture;
    EXPECT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-" + std::to_string(frame) + ".png", picture));
    std::pair<int, int> whiteGrey{0, 0};
    for (int y = 220; y < 448; ++y)
      for (int x = 340; x < 470; ++x) {
        const std::uint32_t c = picture.At(x, y);
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        if (std::abs(r - g) >= 12 || std::abs(g - b) >= 12) continue;
        if (r >= 235)
          ++whiteGrey.first;
        else if (r >= 90 && r <= 200)
          ++whiteGrey.second;
      }
    return whiteGrey;
  };
  const auto lit = count(88);
  const auto halfway = count(98);
  const auto shaded = count(124);
  EXPECT_GT(lit.first, 1000) << "in the light";
  EXPECT_GT(halfway.first, 100) << "half way into the shade";
  EXPECT_LT(halfway.first, lit.first / 2);
  EXPECT_EQ(shaded.first, 0) << "in BoxC's shade";
  EXPECT_GT(shaded.second, 10000) << "the robot is there, grey";
}

// The dash's motion blur (effect 5): on a disc copy whose companion pickup west of the pool gives the dash (ability
// bit 30, with the glide's record made the dash's, so that its button works) to slot 3, the robot walks over it
// and L2 dashes it ahead, away from the camera. While it dashes the switcher sends its velocity to the
// motion-blur pass, which draws the robot stretched back along it: a white trail towards the camera below the
// robot. The same walk without L2 shows the same picture up to the dash and no trail after it.
TEST(EffectsGameRun, ADashDrawsTheRobotsMotionBlurTrailBehindIt) {
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  const std::vector<tsDiscChange> changes = {
      {"Levels/Sample/creature.tdb", "\t\tNotDefault -0.5 -2.2 0\n\t\tNotDefault 24\n\t\tNotDefault 1",
       "\t\tNotDefault -0.5 -2.2 0\n\t\tNotDefault 30\n\t\tNotDefault 3"},
      {"MetaGame.tdb", "\t\tObjectId:       51\n\t\tNotDefault 25\n", "\t\tObjectId:       51\n\t\tNotDefault 31\n"}};
  tsTempDataRoot root;
  ASSERT_EQ(tsCopyDiscWithChanges(disc, root.Folder(), changes), "");
  const std::string walk =
      "0 0 -\n20 0 - 128 128 255 128\n48 0 - 128 128 128 128\n56 0 - 128 128 128 0\n"
      "62 0 - 128 128 128 128\n";
  root.Write("dash.pad", walk + "90 0 L2 128 128 128 128\n93 0 - 128 128 128 128\n140 0 -\n");
  root.Write("walk.pad", walk + "140 0 -\n");
  std::vector<std::string> commands;
  for (const char* name : {"dash", "walk"}) {
    std::filesystem::create_directories(root.Folder() + "/" + name);
    commands.push_back("cd '" + root.Folder() + "/" + name + "' && '" + ROBOTS_GAME_PROGRAM +
                       "' --no-intro --data-root .. --host-files --headless --pad-script ../" + name +
                       ".pad --frames 500 --game-screenshot 184 --game-screenshot 188 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses, (std::vector<int>{0, 0})) << outputs[0] << outputs[1];
  EXPECT_NE(outputs[0].find("gmPickupManager: companion 1073741824 to slot 3"), std::string::npos) << outputs[0];
  const auto picture = [&](const char* name, int frame) {
    tlImage image;
    EXPECT_TRUE(tlReadPng(root.Folder() + "/" + name + "/game-screenshot-" + std::to_string(frame) + ".png", image));
    return image;
  };
  // White in the lower right of the view, where the trail reaches towards the camera.
  const auto white = [](const tlImage& image) {
    int n = 0;
    for (int y = 250; y < 448; ++y)
      for (int x = 300; x < 640; ++x) {
        const std::uint32_t c = image.At(x, y);
        n += ((c >> 16) & 0xFF) >= 235 && ((c >> 8) & 0xFF) >= 235 && (c & 0xFF) >= 235;
      }
    return n;
  };
  const tlImage before = picture("dash", 184);
  const tlImage beforeWalk = picture("walk", 184);
  EXPECT_EQ(white(before), white(beforeWalk)) << "the same picture before the dash";
  EXPECT_LT(white(before), 100);
  EXPECT_GT(white(picture("dash", 188)), 10000) << "the trail";
  EXPECT_LT(white(picture("walk", 188)), 100);
}

}  // namespace effectsGameRunTest
