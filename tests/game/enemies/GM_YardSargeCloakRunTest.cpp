// The sergeant's stealth suit in the yard's north-west pen, played headless on the copy of the yard that the
// sergeant's duel is played on (the warp gate before the pen, the row, the grenade soldier, the flyers and the
// heavy soldiers left out), with the pad script tests/game/enemies/northwest_sarge_cloak.pad. His suit is off
// while he leads his squad; once the robot's shots have cut the squad down he leaves it, and the suit stays off
// while he duels the robot. When the robot folds into its car he can no longer duel it: the suit comes on, and
// the pictures show him first solid white and then in the suit's see-through crystal look, the sky and the grass
// showing through his body. When the robot stands again he duels it once more and the suit goes off. Two runs
// draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace yardSargeCloakRunTest {

constexpr int c_frames = 1760;

struct Pixel {
  const char* what;
  int refresh;
  int x;
  int y;
  std::uint32_t rgb;
};

TEST(YardSargeCloakRun, HisSuitIsOffWhileHeLeadsAndDuelsAndOnWhileTheRobotIsACar) {
  const std::string script = ts::CheckoutFile("tests/game/enemies/northwest_sarge_cloak.pad");
  ASSERT_FALSE(script.empty());
  // The condition trigger on his squad stays out with its spawner and soldiers: the cloak is the sergeant's alone.
  const std::vector<tsDiscChange> changes = ts::YardSargePenRunChanges({1770, 1771, 1772, 1773});
  // Seen from the car: the sergeant solid just before his suit comes on, then see-through in it; after the robot
  // has stood again, the sergeant duelling it in the suit's fading grey.
  const std::vector<Pixel> pixels = {
      {"the sergeant's body, solid, his suit off", 1600, 450, 200, 0xF8F8F8},
      {"his legs, solid", 1600, 445, 220, 0xF8F8F8},
      {"the sky tinted through his body in the suit", 1640, 460, 180, 0xD0D8F0},
      {"the grass through his legs in the suit", 1640, 445, 220, 0x407028},
      {"the sky left of the duelling sergeant", 1740, 340, 150, 0xB8D8F0},
      {"the sergeant grey as the suit fades, duelling the robot", 1740, 480, 150, 0x8090A8}};
  std::string shots;
  for (int refresh : {1600, 1640, 1740}) shots += " --screenshot " + std::to_string(refresh);
  tsTempDataRoot runs[2];
  std::vector<std::string> commands, outputs;
  for (tsTempDataRoot& folder : runs) {
    ASSERT_EQ(ts::YardDiscCopy(folder, changes, true), "");
    ASSERT_EQ(ts::YardHeavyPoolLeftOut(folder), "");
    folder.Write("run.pad", script);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames " + std::to_string(c_frames) +
                       " --frame-hash --pad-script run.pad" + shots + " 2>&1");
  }
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0].substr(0, 3000);
  ASSERT_EQ(statuses[1], 0) << outputs[1].substr(0, 3000);
  const std::string& output = outputs[0];
  std::size_t at = 0;
  for (const char* line : {"gmCreatureSarge.cloak 1750 off (leading his squad), health 150.00 of 150.00\n",
                           "gmCreatureSarge.squad 1750 leaves his squad of 1\n",
                           "gmCreatureSarge.cloak 1750 off (in melee), health ",
                           "gmMorphonActor: movement state 13 -> 8\n", "gmCreatureSarge.cloak 1750 on, health ",
                           "gmMorphonActor: movement state 8 -> 12\n",
                           "gmCreatureSarge.cloak 1750 off (in melee), health "}) {
    const std::size_t next = output.find(line, at);
    ASSERT_NE(next, std::string::npos) << "after " << at << ": " << line;
    at = next;
  }
  // While he leads and duels, and until the robot is a car, the suit never comes on.
  const std::size_t car = output.find("gmMorphonActor: movement state 13 -> 8\n");
  EXPECT_EQ(output.substr(0, car).find("gmCreatureSarge.cloak 1750 on"), std::string::npos);
  for (const Pixel& p : pixels)
    EXPECT_EQ(ts::ScreenshotRgb(runs[0], p.refresh, p.x, p.y), p.rgb)
        << p.what << " at " << p.x << "," << p.y << " of refresh " << p.refresh;
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  EXPECT_EQ(hashes[0].size(), static_cast<std::size_t>(c_frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

}  // namespace yardSargeCloakRunTest
