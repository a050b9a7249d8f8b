// Player 0 up the sample level's ramp and back, as the headless game shows it: view 0 keeps its place behind
// the robot, so while the robot stands on the ramp's high end (1.0 up) the ground drops in the picture,
// and back on the ground it is where it was. The disc's configuration spawns the player alone here: the
// level's grunts and soldiers come at the robot round the ramp and would stand between it and the camera.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The stick most of the way up walks it along +x to the ramp's foot (x 5), let go it stands; most of the way
// left walks it along +y up to the ramp's high end (y 6), where it stands; most of the way right walks it back
// down onto the ground.
constexpr const char* kRampScript = R"(0    0  -
60   0  -  128 128 128 13
184  0  -  128 128 128 128
190  0  -  128 128 13 128
276  0  -  128 128 128 128
330  0  -  128 128 243 128
416  0  -  128 128 128 128
460  0  -
)";

// The sky dome's horizon colour, which it shows down from just above the horizon.
constexpr std::uint32_t kSky = 0xB8D8F0;
// The ground as its Sun lights it.
constexpr std::uint32_t kGround = 0xF8E8D8;

TEST(GameRamp, TheRobotClimbsTheRampAndComesBackDown) {
  tsTempDataRoot folder;
  folder.Write("ramp.pad", kRampScript);
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_EQ(tsCopyDiscWithChanges(disc, folder.Folder(),
                                  {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
            "");
  const std::string command =
      ts::GameOnDiscCopyCommand(folder) + " --pad-script ramp.pad --game-screenshot 254 --game-screenshot 600"
      " --game-screenshot 880 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  struct Shot {
    int refresh;
    std::uint32_t at300x420;
    const char* where;
  };
  const Shot shots[] = {
      {254, kGround, "walking to the ramp on the ground"},
      {600, kSky, "on the ramp's high end: the ground is lower in the picture"},
      {880, kGround, "back down on the ground and standing"},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.where);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(shot.refresh) + ".png", picture));
    for (const int y : {420, 421}) {
      EXPECT_EQ(picture.At(300, y) & 0xFFFFFF, shot.at300x420)
          << "at 300," << y << ": 0x" << std::hex << (picture.At(300, y) & 0xFFFFFF);
    }
  }
}

}  // namespace
