// The warp tunnel in the game: warp gate 0, which the robot arrives through, opens behind him some ten seconds
// after the level starts. Walked south and turned back to it, the view shows the gate's portal: the tunnel's
// three scrolled layers seen through the portal's disc, the level and its sky drawn after them kept out of the
// disc by its depth, and the smoke-textured rim drawn late round it. Half open the portal is smaller: sky where
// the open one shows the tunnel and its rim. The level is played on a disc copy that spawns the player alone
// ("spawnCreatures" "PlayerOnly": the warp gates stay): the soldiers come at the robot on its walk, shoot it
// and stand between it and the gate.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace warpTunnelGameRunTest {

TEST(WarpTunnelGameRun, TheOpeningGateShowsTheTunnelThroughItsPortal) {
  const tsTempDataRoot root;
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), root.Folder(),
                                  {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
            "");
  // Refresh 592 (the portal half open) and 680 (open), counted from the game's first refresh.
  const std::string command = ts::GameOnDiscCopyCommand(root) +
                              " --frames 682 --pad-script '" ROBOTS_SOURCE_DIR
                              "/tests/game/effects/creature/gate-look.pad' --game-screenshot 330 "
                              "--game-screenshot 418 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  EXPECT_NE(output.find("gmCreatureWarpGate: gate 0 goes from state 2 to 3\n"), std::string::npos)
      << "the portal opens";
  EXPECT_NE(output.find("gmCreatureWarpGate: gate 0 goes from state 3 to 4\n"), std::string::npos) << "and is open";
  tlImage half, open;
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-330.png", half));
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-418.png", open));
  constexpr std::uint32_t kSky = 0xB8D8F0, kTunnel = 0x202020;
  const struct {
    const char* what;
    int x, y;
    std::uint32_t half, open;
  } points[] = {
      // Each twice, a line of each field (the tunnel's dark a shade redder on the second).
      {"the tunnel inside the open portal, sky beside the half-open one", 300, 300, kSky, kTunnel},
      {"the tunnel inside the open portal, sky beside the half-open one", 300, 301, kSky, 0x182020},
      {"the same, higher up", 240, 200, kSky, kTunnel},
      {"the same, higher up", 240, 201, kSky, kTunnel},
      {"the open portal's rim", 300, 150, kSky, 0xF0F0F0},
      {"the open portal's rim", 300, 151, kSky, 0xF0F0F0},
      // The bolts' layer scrolls: a bolt crosses where the half-open portal showed the tunnel's dark.
      {"a bolt of the tunnel's second layer", 208, 243, kTunnel, 0x804040},
      {"a bolt of the tunnel's second layer", 208, 244, kTunnel, 0x804040},
      {"the sky beside the gate", 150, 200, kSky, kSky},
      {"the sky beside the gate", 150, 201, kSky, kSky},
  };
  for (const auto& p : points) {
    EXPECT_EQ(half.At(p.x, p.y) & 0xFFFFFF, p.half) << p.what << " at " << p.x << "," << p.y << ", half open";
    EXPECT_EQ(open.At(p.x, p.y) & 0xFFFFFF, p.open) << p.what << " at " << p.x << "," << p.y << ", open";
  }
}

}  // namespace warpTunnelGameRunTest
