// Each of the yard's pens as the robot sees it, on copies of the yard whose warp gate stands turned (and moved
// round the centre) so that the robot arrives at the centre facing the pen, its light soldiers at peace: the
// ramp and the ledge beside its top to the north, the tower to the north-west, the wall to the south, the hill
// to the south-east (in the sun), the four boxes to the south-west and the pond's water to the north-east, each
// against the sky or the grass. The runs are short and side by side.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct View {
  const char* pen;
  float degrees;
  std::vector<ts::GamePicturePixel> pixels;
};

TEST(YardPenViews, TheRobotTurnedToEachPenSeesItsShapeAgainstTheSkyAndTheGrass) {
  constexpr std::uint32_t kSky = 0xB8D8F0;
  constexpr int kShot = 40;
  const std::vector<View> views = {
      {"north",
       90,
       {{"the ramp's face", kShot, 300, 235, 0xF8E8D8},
        {"the ramp's face", kShot, 340, 240, 0xF8E8D8},
        {"the sky over the ramp", kShot, 320, 180, kSky},
        {"the ledge beside its top", kShot, 400, 205, 0xC8C8B8},
        {"the sky over the ledge", kShot, 400, 185, kSky}}},
      {"north-west",
       145,
       {{"the tower's lit face", kShot, 300, 160, 0xC8C8B8},
        {"the tower's shaded face", kShot, 340, 170, 0xB8A898},
        {"the tower's lit face, high", kShot, 305, 145, 0xC8C8B8},
        {"the sky over the tower", kShot, 330, 135, kSky}}},
      {"south",
       -90,
       {{"the wall, left", kShot, 160, 200, 0x685858},
        {"the wall, middle", kShot, 320, 190, 0x685858},
        {"the wall, right", kShot, 480, 200, 0x685858},
        {"the sky over the wall", kShot, 200, 175, kSky}}},
      {"south-east",
       -45,
       {{"the hill's side", kShot, 210, 200, 0x183008},
        {"the hill's slope", kShot, 250, 205, 0x487828},
        {"the sky over the hill", kShot, 200, 180, kSky}}},
      {"south-west",
       -139,
       {{"a box's lit face", kShot, 230, 230, 0xB8A898},
        {"a box's shaded face", kShot, 262, 230, 0x685858},
        {"another box", kShot, 350, 230, 0xB8A898},
        {"the sky over the boxes", kShot, 232, 205, kSky}}},
      {"north-east",
       57,
       {{"the pond's water", kShot, 260, 233, 0x4078A0},
        {"the pond's water", kShot, 280, 233, 0x286098},
        {"the grass beyond the pond", kShot, 260, 228, 0x488028},
        {"the grass before the pond", kShot, 260, 240, 0x407820}}},
  };
  std::vector<std::unique_ptr<tsTempDataRoot>> folders;
  std::vector<std::string> commands;
  for (const View& view : views) {
    folders.push_back(std::make_unique<tsTempDataRoot>());
    ASSERT_EQ(ts::YardAtPeaceDiscCopy(*folders.back(), {ts::YardGateFacingChange(view.degrees)}), "") << view.pen;
    commands.push_back(ts::GameOnDiscCopyCommand(*folders.back()) + " --frames 300" +
                       ts::GameScreenshotArguments(view.pixels) + " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (std::size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(views[i].pen);
    ASSERT_EQ(statuses[i], 0) << outputs[i];
    char arrival[96];
    std::snprintf(arrival, sizeof arrival, "heading %.1f\n", views[i].degrees);
    EXPECT_NE(outputs[i].find(std::string("gmMorphonCreature: arrives through warp gate 0 at (")), std::string::npos);
    EXPECT_NE(outputs[i].find(arrival), std::string::npos) << outputs[i];
    ts::ExpectGamePicturePixels(*folders[i], views[i].pixels);
  }
}

}  // namespace
