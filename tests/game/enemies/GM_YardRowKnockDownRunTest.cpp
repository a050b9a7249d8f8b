// The robot's melee combo in the yard's row, played headless on a copy of the yard without its grenade
// soldier, with the row's knock-down pad script (tests/game/enemies/row_knockdown.pad): the robot walks up to
// the middle soldier (11) and strikes; asked again inside the first blow's window, the combo goes on to its
// second and last blow, and that final blow knocks the soldier down (and soldier 10, come up beside it in the
// fight, too). It is thrown far into the grass, lies there, gets up with its get-up clip and stands again. The
// pictures show it lying, then half way up. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace yardRowKnockDownRunTest {

// Pictures count refreshes from the game's first refresh; the hash lines, from the program's first.
constexpr int kDown = 336, kHalfWayUp = 376;
constexpr int kPushed = 5, kGettingUp = 11;

TEST(YardRowKnockDown, TheCombosFinalBlowKnocksTheSoldierDownAndItGetsUp) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/row_knockdown.pad");
  ASSERT_FALSE(script.empty());
  // It lies some 20 beyond the row, small in the picture.
  const std::vector<ts::GamePicturePixel> pixels = {
      {"soldier 11 lying in a heap on the grass", kDown, 258, 246, 0x787878},
      {"soldier 11 lying in a heap on the grass", kDown, 262, 240, 0x787878},
      {"the grass over it: nothing stands there", kDown, 278, 234, 0x588838},
      {"the sky over it", kDown, 278, 228, 0xB8D8F0},
      {"half way up: its head raised", kHalfWayUp, 278, 234, 0x101820},
      {"half way up: its legs still on the grass", kHalfWayUp, 254, 252, 0x787878},
      {"the grass where it lay curled", kHalfWayUp, 262, 240, 0x488028},
      {"the sky over its head: not standing yet", kHalfWayUp, 278, 228, 0xB8D8F0},
  };
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, 560, pixels, outputs, {ts::YardGrenadierAwayChange()});
  if (HasFatalFailure()) return;

  int refresh = -1, firstGameRefresh = -1;
  int followed = -1, finalStrike = -1, knockedDown = -1, gotUp = -1, stood = -1;
  int knockDowns = 0, alsoDown = -1;
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    int n = 0, blow = 0, of = 0, id = 0, state = 0;
    unsigned type = 0;
    float t = 0, damage = 0, x = 0, y = 0, z = 0;
    char next[16] = {};
    if (std::sscanf(line.c_str(), "frame %d hash", &n) == 1) refresh = n;
    if (std::sscanf(line.c_str(), "first game frame at refresh %d", &n) == 1) firstGameRefresh = n;
    if (std::sscanf(line.c_str(), "gmMorphonStateMelee: blow %d of %d ends at %f, next %15s", &blow, &of, &t, next) == 4 &&
        blow == 0) {
      EXPECT_EQ(of, 2) << line;
      EXPECT_STREQ(next, "follows") << "asked inside the window, with the soldier in reach: " << line;
      followed = refresh;
    }
    if (std::sscanf(line.c_str(), "gmMorphonMeleeSphere: blow %d of %f on", &blow, &damage) == 2) {
      EXPECT_EQ(knockedDown, -1) << "no blow before the final one knocks it down: " << line;
      if (blow == 1) finalStrike = refresh;
    }
    if (std::sscanf(line.c_str(), "gmKnockDownCommand: %d knocked down in state %d (hit type 0x%x", &id, &state,
                    &type) == 3) {
      EXPECT_EQ(state, kPushed) << "a melee blow pushes its ragdoll: " << line;
      EXPECT_EQ(type, 0x4u) << line;
      if (id == 10) {
        alsoDown = refresh;
        continue;
      }
      ++knockDowns;
      EXPECT_EQ(id, 11) << line;
      knockedDown = refresh;
    }
    if (std::sscanf(line.c_str(), "gmKnockDownCommand: %d gets up on its back with animation %d after %f s at %f %f %f",
                    &id, &n, &t, &x, &y, &z) == 6 ||
        std::sscanf(line.c_str(),
                    "gmKnockDownCommand: %d gets up face down with animation %d after %f s at %f %f %f", &id, &n, &t,
                    &x, &y, &z) == 6) {
      EXPECT_EQ(id, 11) << line;
      EXPECT_GT(x, 12.0f) << "thrown away from the robot, along +x: " << line;
      gotUp = refresh;
    }
    // (Soldier 10, just out of the camera's view, is suspended while it lies, and stands again at once.)
    if (std::sscanf(line.c_str(), "gmKnockDownCommand: %d stands again from state %d", &id, &state) == 2 && id != 10) {
      EXPECT_EQ(id, 11) << line;
      EXPECT_EQ(state, kGettingUp) << "it stands once its get-up has played, not cut short: " << line;
      stood = refresh;
    }
  }
  EXPECT_EQ(knockDowns, 1) << outputs[0];
  ASSERT_NE(followed, -1) << outputs[0];
  ASSERT_NE(finalStrike, -1) << outputs[0];
  ASSERT_NE(knockedDown, -1) << outputs[0];
  ASSERT_NE(gotUp, -1) << outputs[0];
  ASSERT_NE(stood, -1) << outputs[0];
  EXPECT_LE(followed, finalStrike);
  EXPECT_EQ(knockedDown, finalStrike) << "the final blow's own strike knocks it down";
  EXPECT_EQ(alsoDown, finalStrike) << "and soldier 10 beside it";
  // Lying at the first picture, getting up at the second.
  ASSERT_NE(firstGameRefresh, -1) << outputs[0];
  const int down = firstGameRefresh + kDown, halfWayUp = firstGameRefresh + kHalfWayUp;
  EXPECT_LT(knockedDown, down);
  EXPECT_LT(down, gotUp);
  EXPECT_LT(gotUp, halfWayUp);
  EXPECT_LT(halfWayUp, stood);
  EXPECT_NEAR(halfWayUp, (gotUp + stood) / 2, 4) << "half way through the get-up";

  ts::ExpectGamePicturePixels(runs[0], pixels);
}

}  // namespace yardRowKnockDownRunTest
