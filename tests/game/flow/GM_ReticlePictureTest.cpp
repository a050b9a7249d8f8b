// The aim reticle over the sample level: the player's first weapon chooses the reticle model's 24-sided ring,
// drawn in the first slot's colour where the robot aims: its aim runs level from the camera's pivot, so the
// ring stands a little above and left of the screen's centre (centred on 318, 212), both as the level starts
// and once the camera has turned right and looked up (the reticle follows the camera and the aim, not the
// world). Its pixels are
// the slot colour (73, 178, 234) as the frame holds it: the constant-material stage gives the device 128 x
// the colour cut to whole steps (36, 89, 117), the device doubles that to 71, 177, 233 and the 16-bit frame
// keeps 0x40B0E8. The ring is a ring: the scene shows through its middle and beyond its rim. The disc's
// configuration spawns the player alone: a soldier crossing the aim would slow the turn.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace reticlePicture {

constexpr std::uint32_t kPrimary = 0x40B0E8;

// The disc's configuration changed to spawn the player alone.
const tsDiscChange kReticlePlayerAlone{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"",
                                       "\"spawnCreatures\" \"PlayerOnly\""};

struct Arrangement {
  const char* what;
  const char* script;  // pad script, or null for none
  const char* frames;
  const char* shot;
  std::uint32_t sky;  // the sky behind the screen's centre
  // Points where something else of the view shows through or beside the ring: (x, y, colour).
  std::vector<std::array<std::uint32_t, 3>> others;
};

TEST(ReticlePicture, TheRingDrawsOnTheRobotsAimInTheFirstSlotsColour) {
  const Arrangement arrangements[] = {
      {"as the level starts", nullptr, "460", "267", 0xB8D8F0, {}},
      // Right stick right from pad frame 10 to 19, pulled down (looking up) from 24 to 29; the picture at pad
      // frame 40.
      {"turned right and looking up",
       "0 0 -\n10 0 - 255 128 128 128\n19 0 - 128 128 128 128\n24 0 - 128 255 128 128\n29 0 - 128 128 128 128\n", "300",
       "80", 0xB8D8F0,
       // The lens flare's widest ring shows inside the ring's left and beyond it.
       {{312, 212, 0xB8F8F0}, {298, 212, 0xC0E0F0}}},
  };
  for (const Arrangement& a : arrangements) {
    SCOPED_TRACE(a.what);
    tsTempDataRoot folder;
    ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(), {kReticlePlayerAlone}), "");
    std::string flags = std::string("--frames ") + a.frames + " --game-screenshot " + a.shot;
    if (a.script != nullptr) {
      folder.Write("turn.pad", a.script);
      flags += " --pad-script turn.pad";
    }
    const std::string command = ts::GameOnDiscCopyCommand(folder) + " " + flags + " 2>&1";
    std::string output;
    ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
    ASSERT_GT(tsGameStartRefresh(output), 0) << "the picture is counted from the game's first frame\n" << output;
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + a.shot + ".png", picture));
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 448);
    const struct {
      int x, y;
      bool ring;
      const char* what;
    } points[] = {
        {304, 212, true, "the ring's left side"},
        {305, 212, true, "the ring's left side, inner column"},
        {330, 212, true, "the ring's right side, inner column"},
        {333, 212, true, "the ring's right side"},
        {318, 200, true, "the ring's top"},
        {318, 201, true, "the ring's top, lower line"},
        {318, 202, true, "the ring's top, inner line"},
        {318, 225, true, "the ring's bottom"},
        {318, 212, false, "the ring's middle"},
        {312, 212, false, "inside the ring, left"},
        {298, 212, false, "beyond the ring's left"},
        {340, 212, false, "beyond the ring's right"},
    };
    for (const auto& p : points) {
      const std::uint32_t got = picture.At(p.x, p.y) & 0xFFFFFF;
      std::uint32_t want = p.ring ? kPrimary : a.sky;
      for (const auto& other : a.others)
        if (static_cast<int>(other[0]) == p.x && static_cast<int>(other[1]) == p.y) want = other[2];
      EXPECT_EQ(got, want) << p.what << " at " << p.x << "," << p.y << ": 0x" << std::hex << got;
    }
  }
}

}  // namespace reticlePicture
