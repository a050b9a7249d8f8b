// The spider tank of the yard's east hill pen, played headless on copies of the yard (its light grunts at peace,
// the grenade soldier away, the warp gate turned so that the robot arrives facing the tank, the tank's health cut
// to 40 so that the robot's blaster can finish it) with tests/game/enemies/hill.pad: the robot walks towards the
// hill until the tank wakes; the tank patrols up the slope and back, its feet landing on the slope and on the flat
// ground by their legs' solver, its body rising with the slope; seeing the robot it goes into combat, turns its
// turret to it and fires its lasers' bursts, which strike about the robot, then comes up over it and stomps it
// three times; the robot's blaster bursts it into its limbs. The pictures show the tank on
// its legs at the hill's foot and as it fights, and the sky where it stood once it has burst; two runs draw alike.
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace shYardSpiderTankRunTest {

// The hill rises 4 over 16 eastward from x = 28, 16 wide round y = -36.
float HillHeight(float x, float y) {
  if (x < 28.0f || x > 44.0f || y < -44.0f || y > -28.0f) return 0.0f;
  return (x - 28.0f) * 0.25f;
}

struct Footfall {
  bool lands = false;
  float x = 0, y = 0, z = 0, ground = 0, bodyZ = 0;
};

std::vector<Footfall> Footfalls(const std::string& output) {
  std::vector<Footfall> falls;
  for (const std::string& line : ts::OutputLines(output)) {
    Footfall f;
    char leg[16], side[16], what[16];
    float bx = 0, by = 0;
    if (std::sscanf(
            line.c_str(),
            "gmActorSpiderTank 1410: the %15s %15s foot %15s at (%f, %f, %f), ground at %f; body at (%f, %f, %f)", leg,
            side, what, &f.x, &f.y, &f.z, &f.ground, &bx, &by, &f.bodyZ) != 10)
      continue;
    f.lands = std::string(what) == "lands";
    falls.push_back(f);
  }
  return falls;
}

int CountLines(const std::string& output, const std::string& start) {
  int count = 0;
  for (const std::string& line : ts::OutputLines(output)) count += line.rfind(start, 0) == 0 ? 1 : 0;
  return count;
}

TEST(YardSpiderTank, TheTankWalksTheHillOnItsLegsFiresAtTheRobotAndBurstsAndTwoRunsDrawAlike) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/hill.pad");
  ASSERT_FALSE(script.empty());
  constexpr std::uint32_t kSky = 0xB8D8F0;
  // The tank's plates, lit.
  constexpr std::uint32_t kTank = 0x787878;
  // Pictures count refreshes, two a game frame: the tank at the hill's foot as the robot walks up (150), as it
  // fights (320), and after its burst (450).
  const std::vector<ts::GamePicturePixel> pixels = {
      {"the tank's hull", 300, 110, 45, kTank},
      {"the tank's leg, hanging to the ground", 300, 125, 150, kTank},
      {"the sky beside the tank", 300, 200, 130, kSky},
      {"the tank's hull as it fights", 640, 500, 130, kTank},
      {"its front leg down to the ground", 640, 410, 150, kTank},
      {"the sky under its hull", 640, 470, 200, kSky},
      {"the sky where its hull stood, the tank burst", 900, 500, 130, kSky},
  };
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  // The hill's tank alone: the field pen and the drop ships' pool left out.
  ts::TwoYardRuns(runs, script, 1000, pixels, outputs,
                  ts::JoinedChanges(ts::YardGruntsAtPeaceChanges(),
                                    {ts::YardFieldPenLeftOutChange(),
                                     ts::YardGateFacingChange(-58.6f),
                                     ts::YardGrenadierAwayChange(),
                                     {"creature.tmd", "\"Health\" 400 \"Slider(0.000000,2000.000000)\"",
                                      "\"Health\" 40 \"Slider(0.000000,2000.000000)\""}}),
                  &ts::YardDropShipPoolLeftOut, true);
  if (HasFatalFailure()) return;
  const std::string& out = outputs[0];

  // The tank wakes as the robot comes within its suspension range.
  EXPECT_EQ(CountLines(out, "gmCreatureSystem: creature 1410 resumes"), 1) << out;

  // Each foot that lands stands on the ground its probe found, 0.05 under it within the solver's reach (0.25),
  // on the slope where the hill is and on the flat ground round it; the body follows the slope up.
  const std::vector<Footfall> falls = Footfalls(out);
  int onSlope = 0, onFlat = 0, lifts = 0;
  float highestBody = 0.0f;
  for (const Footfall& f : falls) {
    if (!f.lands) {
      ++lifts;
      continue;
    }
    SCOPED_TRACE(::testing::Message() << "a foot lands at (" << f.x << ", " << f.y << ", " << f.z << ")");
    EXPECT_NEAR(f.ground, HillHeight(f.x, f.y), 0.3f);
    EXPECT_NEAR(f.z, f.ground - 0.05f, 0.3f);
    onSlope += f.ground > 0.5f ? 1 : 0;
    onFlat += std::fabs(f.ground) < 0.05f ? 1 : 0;
    highestBody = std::max(highestBody, f.bodyZ);
  }
  EXPECT_GE(onSlope, 3) << out;
  EXPECT_GE(onFlat, 3);
  EXPECT_GE(lifts, 8);
  EXPECT_GT(highestBody, 0.5f) << "the body rises with the slope under its feet";

  // Seeing the robot: combat, the lasers' bursts striking about the robot, one of them the robot itself (10); then
  // the tank comes up over the robot and stomps, each stomp the melee's 12. (The creatures' shared random numbers,
  // which the soldiers' minds draw from too, no longer send it out to 25 for its heavy gun before it dies.)
  EXPECT_EQ(CountLines(out, "gmCreatureSpiderTank 1410 goes into combat"), 1);
  EXPECT_EQ(CountLines(out, "gmWeaponBase2: LaserTankSpider Fire"), 8);
  EXPECT_EQ(CountLines(out, "gmEnergyBlastProjectile: LaserTankSpider strikes an object"), 1);
  EXPECT_EQ(CountLines(out, "gmMorphonCreature: takes 10.00 (hit type 0x8, weapon type 34)"), 1);
  EXPECT_EQ(CountLines(out, "gmPunchCommand: 1410 strikes at "), 3);
  EXPECT_EQ(CountLines(out, "gmMorphonCreature: takes 12.00 (hit type 0x2, weapon type 4)"), 3);
  // The robot's blaster bursts it: the explosion's dismemberment ("SPIDERTANK"), no ragdoll.
  EXPECT_EQ(CountLines(out, "gmShadelingDeath: 1410 dies in state 4 "), 1);
  EXPECT_EQ(CountLines(out, "gmShadelingDeath: 1410 bursts into 10 limbs"), 1);
  EXPECT_EQ(out.find("has no effect \"SpiderTank"), std::string::npos) << "the blast's effects are on the disc";

  ts::ExpectGamePicturePixels(runs[0], pixels);
}

// The robot's place in a stride line: the middle of its feet.
bool RobotAt(const std::string& line, float& x, float& y) {
  int leg = 0;
  float phase = 0, a = 0, b = 0, lx = 0, ly = 0, rx = 0, ry = 0;
  if (std::sscanf(line.c_str(), "gmMorphonActor.stride %d %f feet %f %f at %f %f %f %f", &leg, &phase, &a, &b, &lx, &ly,
                  &rx, &ry) != 8)
    return false;
  x = 0.5f * (lx + rx);
  y = 0.5f * (ly + ry);
  return true;
}

// With tests/game/enemies/stomp.pad the robot walks on towards the tank and stands at the hill's foot some 10
// from it, holding no fire: the tank in combat comes up over it and stomps (its punch command on the "STOMP"
// clip), each stomp striking round the robot and hurting it. The picture shows a leg of the tank above the robot
// as it stomps; two runs draw alike.
TEST(YardSpiderTank, TheTankStompsTheRobotThatStandsCloseUnderItAndTwoRunsDrawAlike) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/stomp.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pixels = {
      {"the tank's leg above the robot as it stomps", 476, 343, 163, 0x787878},
      {"the sky beside the leg", 476, 550, 200, 0xB8D8F0},
  };
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  // The box pen's two soldiers (and the north-west pen's creatures, the heavy soldiers' model and pool) stay out: far
  // off in the yard's south-west they never meet the tank, but as they live they draw from the creatures' shared
  // random numbers and move the tank's choices (with them in, it never came up over the robot to stomp it in this run).
  ts::TwoYardRunsAtPeace(
      runs, script, 700, pixels, outputs,
      ts::JoinedChanges(ts::JoinedChanges({ts::YardGateFacingChange(-58.6f), ts::YardGrenadierAwayChange()},
                                          ts::YardCreaturesLeftOutChanges({1600, 1601})),
                        ts::YardNorthWestPenLeftOutChanges()),
      true, ts::YardNorthWestPenIds(), ts::YardHeavyPoolLeftOut);
  if (HasFatalFailure()) return;
  const std::string& out = outputs[0];

  EXPECT_EQ(CountLines(out, "gmCreatureSpiderTank 1410 goes into combat"), 1) << out;
  // Each stomp comes only with the tank close (it starts within 7.5 and goes on within 10 of its target): the
  // body's last reported place within 10 of the robot's; it strikes within its reach (16) of the robot from high
  // on the tank, and each hurts the robot: the melee's 12.
  float robotX = 0.0f, robotY = 0.0f, bodyX = 1e9f, bodyY = 1e9f;
  int strikes = 0;
  for (const std::string& line : ts::OutputLines(out)) {
    RobotAt(line, robotX, robotY);
    float fx = 0, fy = 0, fz = 0, ground = 0, bz = 0;
    char leg[16], side[16], what[16];
    if (std::sscanf(
            line.c_str(),
            "gmActorSpiderTank 1410: the %15s %15s foot %15s at (%f, %f, %f), ground at %f; body at (%f, %f, %f)", leg,
            side, what, &fx, &fy, &fz, &ground, &bodyX, &bodyY, &bz) == 10)
      continue;
    float x = 0, y = 0, z = 0;
    if (std::sscanf(line.c_str(), "gmPunchCommand: 1410 strikes at %f %f %f", &x, &y, &z) != 3) continue;
    ++strikes;
    EXPECT_LT(std::hypot(bodyX - robotX, bodyY - robotY), 10.0f) << line;
    EXPECT_LT(std::hypot(x - robotX, y - robotY), 16.0f) << line;
    EXPECT_GT(z, 5.0f) << "from the tank's turret, high over the ground: " << line;
  }
  EXPECT_GE(strikes, 2) << out;
  EXPECT_EQ(CountLines(out, "gmMorphonCreature: takes 12.00 (hit type 0x2"), strikes);

  ts::ExpectGamePicturePixels(runs[0], pixels);
}

}  // namespace shYardSpiderTankRunTest
