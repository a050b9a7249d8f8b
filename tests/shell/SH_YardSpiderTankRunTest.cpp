// The spider tank of the yard's east hill pen, played headless on a copy of the yard with the pen (its light grunts at peace,
// the grenade soldier away, the warp gate turned so that the robot arrives facing the tank, the tank's health cut
// to 40 so that the robot's blaster can finish it) with tests/game/enemies/hill.pad: the robot walks towards the
// hill until the tank wakes; the tank patrols up the slope and back, its feet landing on the slope and on the flat
// ground by their legs' solver, its body rising with the slope; seeing the robot it goes into combat, turns its
// turret to it and fires its lasers' bursts, which strike about the robot, walks out to 25 from it and fires its
// heavy gun at 1.07 s into the shot; the robot's blaster bursts it into its limbs. The pictures show the tank on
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
    if (std::sscanf(line.c_str(),
                    "gmActorSpiderTank 1410: the %15s %15s foot %15s at (%f, %f, %f), ground at %f; body at (%f, %f, %f)",
                    leg, side, what, &f.x, &f.y, &f.z, &f.ground, &bx, &by, &f.bodyZ) != 10)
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

// The changes that put the east hill's pen into the yard (after YardGruntsAtPeaceChanges): a spider tank at the
// hill's foot (22, -36), facing +x, patrolling between two command nodes there and on the slope (34, -36, 1.5), so
// that its feet meet the slope and the flat ground. Like the other pens' creatures, it stays out of the shipped
// yard, whose other runs it would move.
std::vector<tsDiscChange> YardHillPenChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  return {{file, "\t\t\"GateNumber\"\n\t}\n}",
           "\t\t\"GateNumber\"\n\t}\n\t~CreatureSpiderTank\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n"
           "\t\t\"InitialState\"\n\t}\n\t~CommandNode\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Hint\"\n"
           "\t\t\"Links\"\n\t}\n}"},
          {file, "\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n",
           "\t~CreatureSpiderTank\n\t{\n\t\tObjectId:       1410\n\t\tNotDefault 22 -36 0\n\t\tNotDefault 1 0 0 0\n"
           "\t\tNotDefault true\n\t\tNotDefault 0\n\t}\n"
           "\t~CommandNode\n\t{\n\t\tObjectId:       1411\n\t\tNotDefault 22 -36 0\n\t\tDefault\n\t\tNotDefault 13\n"
           "\t\tNotDefault 1 1412\n\t}\n"
           "\t~CommandNode\n\t{\n\t\tObjectId:       1412\n\t\tNotDefault 34 -36 1.5\n\t\tDefault\n\t\tNotDefault 13\n"
           "\t\tNotDefault 1 1411\n\t}\n"
           "\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n"}};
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
  ts::TwoYardRunsAtPeace(runs, script, 1000, pixels, outputs,
                         ts::JoinedChanges(YardHillPenChanges(), {ts::YardGateFacingChange(-58.6f), ts::YardGrenadierAwayChange(),
                          {"creature.tmd", "\"Health\" 400 \"Slider(0.000000,2000.000000)\"", "\"Health\" 40 \"Slider(0.000000,2000.000000)\""}}));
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

  // Seeing the robot: combat, the lasers' bursts striking about the robot, the heavy gun's shot from 25 off.
  EXPECT_EQ(CountLines(out, "gmCreatureSpiderTank 1410 goes into combat"), 1);
  EXPECT_GE(CountLines(out, "gmWeaponBase2: LaserTankSpider Fire"), 3);
  EXPECT_GE(CountLines(out, "gmEnergyBlastProjectile: LaserTankSpider strikes an object"), 1);
  EXPECT_EQ(CountLines(out, "gmSpiderTankAttack 1410: the heavy gun's shot starts"), 1);
  EXPECT_EQ(CountLines(out, "gmSpiderTankAttack 1410: the heavy gun fires at 1.07 s (shot)"), 1);
  // The robot's blaster bursts it: the explosion's dismemberment ("SPIDERTANK"), no ragdoll.
  EXPECT_EQ(CountLines(out, "gmShadelingDeath: 1410 dies in state 4 "), 1);
  EXPECT_EQ(CountLines(out, "gmShadelingDeath: 1410 bursts into 10 limbs"), 1);
  EXPECT_EQ(out.find("has no effect \"SpiderTank"), std::string::npos) << "the blast's effects are on the disc";

  ts::ExpectGamePicturePixels(runs[0], pixels);
}

}  // namespace shYardSpiderTankRunTest
