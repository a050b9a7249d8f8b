// The robot's projected shadow on the sample level, played headless from a pad script: the right stick turns
// the camera left from the start until it looks across the low sun's light (the shadow then runs from the
// robot's feet away to the upper left), then pitches the view down a little (the stick pushed up, as the
// invert option is off). The shadow, soft at its edges and in the level's shadow colour, falls from behind
// the robot's legs over the box beside it and on across the ground, where the robot's head lies far out (the
// torso turned with the robot's aim, its arm raised);
// the lit ground and the box's lit face beside it keep their colours. The disc's configuration spawns the
// player alone: a soldier crossing the aim would slow the turn, and the camera would stop short.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Pad frames: turn left from 10 to 33, pitch down from 34 to 43; the picture at refresh 120 (pad frame 60),
// once the camera has settled.
constexpr const char* kShadowScript = "0 0 -\n10 0 - 0 128 128 128\n34 0 - 128 0 128 128\n44 0 - 128 128 128 128\n";
constexpr const char* kShadowFlags = "--frames 320 --pad-script shadow.pad --game-screenshot 120";

// The disc's configuration changed to spawn the player alone.
const tsDiscChange kShadowPlayerAlone{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"",
                                      "\"spawnCreatures\" \"PlayerOnly\""};

TEST(ShadowPicture, TheRobotsShadowFallsOverTheBoxBesideItAndOnAcrossTheGround) {
  tsTempDataRoot folder;
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(), {kShadowPlayerAlone}), "");
  folder.Write("shadow.pad", kShadowScript);
  std::string output;
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " " + kShadowFlags + " 2>&1";
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-120.png", picture)) << output;
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 448);

  const struct {
    int x, y;
    std::uint32_t rgb;
    const char* what;
  } pixels[] = {
      {350, 420, 0x687078, "the shadow on the box, right behind the robot's legs"},
      {320, 330, 0x485070, "the shadow's core over the box's top"},
      {226, 240, 0x606880, "the shadow of the robot's head, out on the ground"},
      {214, 240, 0xB0A8A8, "the head's soft edge"},
      {205, 240, 0xF8E8D8, "the lit ground left of the head's shadow"},
      {300, 230, 0xF8E8D8, "the lit ground right of it"},
      {160, 300, 0xF8E8D8, "the lit ground beside the box"},
      {230, 400, 0xE8D8C8, "the box's face beside the shadow"},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(picture.At(p.x, p.y) & 0xFFFFFF, p.rgb)
        << p.what << " at " << p.x << "," << p.y << ": 0x" << std::hex << (picture.At(p.x, p.y) & 0xFFFFFF);
  }
  // Across the head's shadow out on the ground, from the lit ground through the soft edge into the core and
  // out again, neighbouring pixels differ by four steps of the 16-bit picture at most, along the lines and
  // across them: the shadow's texture is read filtered although the perspective has the GS read it minified
  // (read unfiltered, its texels show as steps of up to eighty levels, a few pixels wide).
  int largest = 0;
  std::string where;
  for (int y = 216; y <= 262; ++y) {
    for (int x = 196; x < 252; ++x) {
      for (const auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        for (int shift : {0, 8, 16}) {
          const int a = static_cast<int>((picture.At(x, y) >> shift) & 0xFF);
          const int b = static_cast<int>((picture.At(x + dx, y + dy) >> shift) & 0xFF);
          if (std::abs(a - b) > largest) {
            largest = std::abs(a - b);
            where = std::to_string(x) + "," + std::to_string(y) + " to " + std::to_string(x + dx) + "," +
                    std::to_string(y + dy);
          }
        }
      }
    }
  }
  EXPECT_LE(largest, 32) << "a step of " << largest << " levels from " << where;
}

}  // namespace
