// A soldier's death in the yard's row, played headless on a copy of the yard (without its pens) with the row's
// pad script: the soldiers fight, the middle one (11) comes in at the robot, and the blaster's last shot kills it
// there; its recorded hits ask for no ragdoll (a bullet's hit type 0x8 is one of 0x40C8), so it bursts at once
// into its six limbs. The pictures show it standing before the robot before the kill, the burst's flash and
// smoke where it stood with the glow of a health orb it dropped, a fragment thrown high, and the grass there,
// empty; every limb lands on the grass and rests there before the limbs' 10 s cap, which ends the death. Two
// runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace yardRowDeathRunTest {

// The yard's grass is 128 x 128 about the centre; its floor, the grass and the collision skirt round it, 256 x 256.
constexpr float kGrassHalf = 64.0f;
constexpr float kFloorHalf = 128.0f;
// A limb rests on the grass with its centre a limb's half-thickness above it.
constexpr float kRestHeight = 1.0f;
constexpr float kLimbCap = 10.0f;

TEST(YardRowDeath, TheMiddleSoldierBurstsAndItsLimbsRestOnTheYardBeforeTheCap) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/row.pad");
  ASSERT_FALSE(script.empty());
  // Pictures count refreshes from the game's first; a game frame is two. Soldier 11 dies at refresh ~353.
  const std::vector<ts::GamePicturePixel> pixels = {
      {"soldier 11 standing before the robot, before the kill", 340, 310, 300, 0x787878},
      {"soldier 11 standing before the robot, before the kill", 340, 300, 330, 0x787878},
      {"soldier 10 on the left, in the row", 340, 250, 250, 0x787878},
      {"the sky high over the row", 340, 545, 5, 0xB8D8F0},
      {"the burst's flash where soldier 11 stood", 364, 310, 300, 0x98D050},
      {"the burst's smoke where soldier 11 stood", 380, 295, 320, 0x888858},
      {"the glow of a health orb soldier 11 dropped, over the smoke", 380, 310, 300, 0x40C840},
      {"a fragment thrown high over the row", 380, 545, 5, 0x787878},
      {"the sky over the row, clear again", 600, 320, 160, 0xB8D8F0},
      {"the grass where soldier 11 stood: no figure left", 600, 310, 300, 0x488028},
      {"the grass where soldier 11 stood: no figure left", 600, 300, 330, 0x487828},
  };
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, 900, pixels, outputs, {});
  if (HasFatalFailure()) return;

  int state = -1, weapon = -1, limbs = 0, deaths = 0;
  unsigned hitType = 0;
  float done = -1.0f;
  char why[16] = {};
  std::set<int> rested;
  int inside = 0;
  bool burst = false;
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    int id = 0;
    float x = 0, y = 0, z = 0, t = 0;
    if (std::sscanf(line.c_str(), "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d)", &id, &state,
                    &hitType, &weapon) == 4) {
      ++deaths;
      EXPECT_EQ(id, 11) << line;
    }
    if (std::sscanf(line.c_str(), "gmShadelingDeath: %d bursts into %d limbs at %f %f %f", &id, &limbs, &x, &y, &z) ==
        5) {
      burst = true;
      EXPECT_EQ(id, 11) << line;
      // Where it had come in at the robot, which stands some 2 from the centre.
      EXPECT_NEAR(x, 4.26f, 0.01f) << line;
      EXPECT_NEAR(y, 0.27f, 0.01f) << line;
    }
    int limb = 0, type = 0;
    if (std::sscanf(line.c_str(), "gmAnimationControllerDismember: limb %d (type %d) rests at %f %f %f after %f s",
                    &limb, &type, &x, &y, &z, &t) == 6) {
      EXPECT_TRUE(rested.insert(limb).second) << "a limb rests once: " << line;
      EXPECT_LT(std::fabs(x), kFloorHalf) << "on the yard's floor: " << line;
      EXPECT_LT(std::fabs(y), kFloorHalf) << "on the yard's floor: " << line;
      inside += std::fabs(x) < kGrassHalf && std::fabs(y) < kGrassHalf ? 1 : 0;
      EXPECT_GT(z, 0.0f) << "on the ground, not through it: " << line;
      EXPECT_LT(z, kRestHeight) << "on the ground: " << line;
      EXPECT_LT(t, kLimbCap) << line;
    }
    EXPECT_EQ(line.find("still moves"), std::string::npos) << "no limb is given up at the cap: " << line;
    if (std::sscanf(line.c_str(), "gmShadelingDeath: %d limbs done after %f s (%15[a-z ])", &id, &done, why) == 3)
      EXPECT_EQ(id, 11) << line;
  }
  EXPECT_EQ(deaths, 1) << outputs[0];
  EXPECT_EQ(state, 4) << "no recorded hit asks for a ragdoll: a burst at once";
  EXPECT_EQ(hitType, 0x8u) << "the blaster's bullet";
  EXPECT_EQ(weapon, 27);
  ASSERT_TRUE(burst) << outputs[0];
  EXPECT_EQ(limbs, 6);
  EXPECT_EQ(rested.size(), 6u) << "every limb rests";
  EXPECT_EQ(inside, 6) << "the row's burst throws no limb past the grass";
  EXPECT_GT(done, 0.0f) << outputs[0];
  EXPECT_LT(done, kLimbCap);
  EXPECT_STREQ(why, "at rest");

  ts::ExpectGamePicturePixels(runs[0], pixels);
}

// The yard's rocket walk (ts::kYardRocketsScript) with the walk east two frames longer and the last two salvos four
// frames later: the salvos then throw one of the limbs onto the north ramp.
constexpr const char* kRocketsScript = R"(0 0 -
10 0 - 128 128 0 128
50 0 - 128 128 128 255
126 0 - 128 128 128 128
130 0 - 128 128 255 128
160 0 - 128 128 128 128
165 0 - 128 128 128 0
237 0 - 128 128 128 128
245 0 R1
251 0 -
285 0 R1
291 0 -
329 0 R1
335 0 -
369 0 R1
375 0 -
)";

// The row's three soldiers killed by the robot's cluster rockets (the yard's rocket walk, kRocketsScript),
// on a copy whose soldiers are at peace (blind and deaf, they stand in the row until the first blasts strike
// them; fighting, they would come at the robot and leave the rockets' aim): each falls as a ragdoll, bursts on
// striking the ground, and its six limbs scatter; some fly past the grass's edge and land on the collision skirt
// round it, and one lands on the north ramp. Every limb of every burst rests on the yard's floor (or the ramp)
// before the 10 s cap, so each death ends with its limbs at rest. The pictures show a rag doll thrown down on the
// grass under a rocket's blast and the bursts' fragments over the sky.
TEST(YardRowDeath, RocketKilledSoldiersRagdollBurstAndEveryLimbRestsOnTheYardsFloorBeforeTheCap) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::vector<ts::GamePicturePixel> pixels = {
      {"grass where the rag doll will fall", 505, 294, 250, 0x488028},
      // At the edge of a soldier's circle shadow, which the ecosystem's shadow texture lays on the grass
      // (0x488028 in the open).
      {"grass where the rag doll will fall", 505, 300, 255, 0x487828},
      {"sky before the bursts", 505, 163, 31, 0xB8D8F0},
      {"sky before the bursts", 505, 383, 44, 0xB8D8F0},
      {"a rag doll thrown down on the grass under the blast", 520, 294, 250, 0x787878},
      {"the rag doll", 520, 300, 255, 0x787878},
      {"the bursts' fragments over the sky", 560, 163, 31, 0x787878},
      {"the bursts' fragments over the sky", 560, 383, 44, 0x787878},
  };
  tsTempDataRoot folder;
  ASSERT_EQ(ts::YardAtPeaceDiscCopy(folder), "");
  folder.Write("rockets.pad", kRocketsScript);
  // Soldier 12 bursts last, at about the game's refresh 714 (the program's 809), and its limbs rest some 5.6 s
  // later.
  std::vector<std::string> outputs;
  const std::vector<int> statuses =
      testsupport::RunCommands({ts::GameOnDiscCopyCommand(folder) + " --frames 1250 --pad-script rockets.pad" +
                                ts::GameScreenshotArguments(pixels) + " 2>&1"},
                               outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  const std::string& output = outputs[0];

  std::set<int> died, burst, done;
  int rested = 0, pastTheGrass = 0, ramp = 0;
  for (const std::string& line : ts::OutputLines(output)) {
    int id = 0, state = 0, weapon = 0, limbs = 0, limb = 0, type = 0;
    unsigned hitType = 0;
    float x = 0, y = 0, z = 0, t = 0;
    char why[16] = {};
    if (std::sscanf(line.c_str(), "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d)", &id, &state,
                    &hitType, &weapon) == 4) {
      died.insert(id);
      EXPECT_EQ(state, 0) << line << ": a rocket's kill ragdolls";
    } else if (std::sscanf(line.c_str(), "gmShadelingDeath: %d bursts into %d limbs", &id, &limbs) == 2) {
      burst.insert(id);
      EXPECT_EQ(limbs, 6) << line;
    } else if (std::sscanf(line.c_str(), "gmShadelingDeath: %d limbs done after %f s (%15[a-z ])", &id, &t, why) == 3) {
      done.insert(id);
      EXPECT_LT(t, kLimbCap) << line;
      EXPECT_STREQ(why, "at rest") << line;
    } else if (std::sscanf(line.c_str(),
                           "gmAnimationControllerDismember: limb %d (type %d) rests at %f %f %f after %f s", &limb,
                           &type, &x, &y, &z, &t) == 6) {
      ++rested;
      EXPECT_LT(std::fabs(x), kFloorHalf) << line;
      EXPECT_LT(std::fabs(y), kFloorHalf) << line;
      EXPECT_GT(z, 0.0f) << line;
      // The north ramp (4 wide, 8 long about (0, 28), rising to 3) holds a limb higher.
      const bool onTheRamp = std::fabs(x) < 2.0f && std::fabs(y - 28.0f) < 4.0f;
      ramp += onTheRamp ? 1 : 0;
      EXPECT_LT(z, onTheRamp ? 3.0f + kRestHeight : kRestHeight) << line << ": lying on the floor";
      pastTheGrass += std::fabs(x) > kGrassHalf || std::fabs(y) > kGrassHalf ? 1 : 0;
    }
    EXPECT_EQ(line.find("still moves"), std::string::npos) << "no limb is given up at the cap: " << line;
  }
  EXPECT_EQ(died, (std::set<int>{10, 11, 12})) << output;
  EXPECT_EQ(burst, died) << "every ragdoll bursts";
  EXPECT_EQ(done, died) << "every death ends with its limbs at rest";
  EXPECT_EQ(rested, 18);
  EXPECT_GE(pastTheGrass, 1) << "a limb thrown past the grass lands on the skirt rather than falling for ever";
  EXPECT_EQ(ramp, 1) << "one limb rests on the ramp";

  ts::ExpectGamePicturePixels(folder, pixels);
}

}  // namespace yardRowDeathRunTest
