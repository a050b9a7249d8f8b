// The yard's field pen, east of the row between the hill and the pond, played headless on copies of the yard (the
// row's light grunts at peace, the grenade soldier away): with tests/game/enemies/field.pad the first drop ship
// flies its route of command nodes, holds, opens its doors and drops two light soldiers who fall by the robot,
// chooses the drop node nearer the robot at its choice node and drops a medium soldier and the spider tank from its
// rear, and leaves at the route's end, while the second ship turns its gunner's side to the robot; on a yard whose
// robot faces the pond the icebergs drift round it and spawn their soldiers. The pen's generator (1500, at (40, -6))
// lets it out once the robot stands within 8 of it; the ships and the bergs carry their passengers until then.
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace shYardFieldRunTest {

// The change that moves the field pen's generator (1500, shipped at (40, -6)) to `position`.
tsDiscChange YardFieldGeneratorAt(const char* position) {
  const std::string head = "\t\tObjectId:       1500\n\t\tNotDefault ";
  return {"Levels/Yard/creature.tdb", head + "40 -6 0\n", head + position + "\n"};
}

// Two runs (ts::TwoYardRuns) on copies of the yard with its pens but the north-west one (its creatures, the heavy
// soldiers' model and pool), the row and the pens' soldiers at peace, and `changes`; every ship has its body from the
// yard's drop-ship pool.
void TwoFieldRuns(tsTempDataRoot (&runs)[2], const std::string& script, int frames,
                  const std::vector<ts::GamePicturePixel>& pixels, std::vector<std::string>& outputs,
                  const std::vector<tsDiscChange>& changes) {
  const std::vector<tsDiscChange> peace = ts::JoinedChanges(
      ts::JoinedChanges(ts::YardGruntsAtPeaceChanges(), ts::YardPenSoldiersAtPeaceChanges(ts::YardNorthWestPenIds())),
      ts::YardNorthWestPenLeftOutChanges());
  ts::TwoYardRuns(runs, script, frames, pixels, outputs, ts::JoinedChanges(peace, changes), ts::YardHeavyPoolLeftOut,
                  true);
  if (outputs.empty()) return;
  EXPECT_EQ(outputs[0].find("gmCreatureDropShip: resumed without a drop-ship body"), std::string::npos)
      << "the pool gives each ship its body";
}

int CountLines(const std::string& output, const std::string& start) {
  int count = 0;
  for (const std::string& line : ts::OutputLines(output)) count += line.rfind(start, 0) == 0 ? 1 : 0;
  return count;
}

// The lines that start so, in order.
std::vector<std::string> Lines(const std::string& output, const std::string& start) {
  std::vector<std::string> lines;
  for (const std::string& line : ts::OutputLines(output))
    if (line.rfind(start, 0) == 0) lines.push_back(line);
  return lines;
}

// Each light soldier's landing: where it came down.
struct Landing {
  float x = 0, y = 0, z = 0;
};

std::vector<Landing> Landings(const std::string& output) {
  std::vector<Landing> landings;
  for (const std::string& line : Lines(output, "gmDropFromSkyCommand: lands at (")) {
    Landing l;
    if (std::sscanf(line.c_str(), "gmDropFromSkyCommand: lands at (%f, %f, %f)", &l.x, &l.y, &l.z) == 3)
      landings.push_back(l);
  }
  return landings;
}

// The robot walks out east past the row to (50, -6) and lets the pen out; it turns left to watch the first ship
// come in from the east along y 18 and hold north of it, the doors open and the two light soldiers step into
// their doorways and drop, one from each left door, falling to the ground by the robot; the ship closes its
// doors, takes the link of its choice node (1522) towards the drop node nearer the robot and puts down the
// medium soldier from a side door and the spider tank from its rear, then flies out west and is gone at its
// route's end. The second ship waits east of the pond turning its left side, where its gunner stays, to the
// robot. Its jets strike the ground under it.
TEST(YardField, TheFirstShipDropsItsSoldiersAndTankOnItsRouteAndTheSecondTurnsItsGunnerToTheRobot) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/field.pad");
  ASSERT_FALSE(script.empty());
  // The hull's plates in shadow and lit, the sky.
  constexpr std::uint32_t kShade = 0x787878, kLit = 0xF8F8F8, kSky = 0xB8D8F0;
  // Pictures count refreshes from the game's first frame, two a game frame: the first ship coming in over the
  // robot (850), a soldier in its first left doorway against the lit hull, the thrusters' flames under it (1000),
  // that soldier coming down by the robot as the second falls from the other door (1100).
  const std::vector<ts::GamePicturePixel> pixels = {
      {"the inbound ship's hull, in its shadow", 850, 300, 60, kShade},
      {"the sky under it", 850, 500, 200, kSky},
      {"a soldier in the doorway", 1000, 325, 60, kShade},
      {"the lit hull beside the doorway", 1000, 200, 60, kLit},
      {"the sky under the hull", 1000, 200, 170, kSky},
      {"a thruster's flame under the hull, yellow at the nozzle", 1000, 315, 155, 0xE8B860},
      {"another flame's orange tail", 1000, 385, 175, 0xE08048},
      // (At peace, blind, it keeps the heading it dropped with: its shaded side is towards the robot.)
      {"the first soldier at the ground", 1100, 318, 280, kShade},
      {"the second soldier falling", 1100, 578, 240, kShade},
      {"the sky above him", 1100, 500, 160, kSky},
  };
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  TwoFieldRuns(runs, script, 1900, pixels, outputs, {ts::YardGrenadierAwayChange()});
  if (HasFatalFailure()) return;
  const std::string& out = outputs[0];

  // The ships' hit locations: the main ball, the container, the fuselage and the two pods.
  EXPECT_EQ(CountLines(out, "gmHitLocationManager: \"HitLocation_Dropship\" gives 5 volumes, 3 body parts"), 1);
  for (int id : {1510, 1511, 1512, 1513})
    EXPECT_EQ(CountLines(out, "gmCreatureGenerator: generator 1500 brings creature " + std::to_string(id)), 1) << id;
  // The first ship's route: in from the east, a hold and a drop at 1521, the choice towards the robot at 1522.
  const std::vector<std::string> reaches = Lines(out, "gmCreatureDropShip 1510: reaches node ");
  ASSERT_EQ(reaches.size(), 5u) << out;
  EXPECT_NE(reaches[0].find("node 1520 (hints 0x1)"), std::string::npos) << reaches[0];
  EXPECT_NE(reaches[1].find("node 1521 (hints 0x10)"), std::string::npos) << reaches[1];
  EXPECT_NE(reaches[2].find("node 1522 (hints 0x10000)"), std::string::npos) << reaches[2];
  EXPECT_NE(reaches[2].find("next node 1523"), std::string::npos) << "the drop node nearer the robot: " << reaches[2];
  EXPECT_NE(reaches[3].find("node 1523 (hints 0x10)"), std::string::npos) << reaches[3];
  EXPECT_NE(reaches[4].find("node 1525 (hints 0x20)"), std::string::npos) << reaches[4];
  EXPECT_EQ(CountLines(out, "gmCreatureDropShip 1510: opens its doors, the side doors shown"), 2);
  EXPECT_EQ(CountLines(out, "gmCreatureDropShip 1510: drops creature 1550 from slot 0 at "), 1);
  EXPECT_EQ(CountLines(out, "gmCreatureDropShip 1510: drops creature 1551 from slot 1 at "), 1);
  EXPECT_EQ(CountLines(out, "gmCreatureDropShip 1510: pauses; the doors close"), 1);
  EXPECT_EQ(CountLines(out, "gmCreatureDropShip 1510: drops creature 1553 from slot 4 at "), 1)
      << "the tank from the rear";
  const std::vector<std::string> medium = Lines(out, "gmCreatureDropShip 1510: drops creature 1552 from slot ");
  ASSERT_EQ(medium.size(), 1u);
  int slot = -1;
  std::sscanf(medium[0].c_str(), "gmCreatureDropShip 1510: drops creature 1552 from slot %d", &slot);
  EXPECT_TRUE(slot >= 0 && slot <= 3) << "beyond the scheme \"12\" a random side door: " << medium[0];
  EXPECT_EQ(CountLines(out, "gmCreatureDropShip 1510: the drop is done"), 1);
  EXPECT_EQ(CountLines(out, "gmCreatureDropShip 1510: the route ends; the ship is gone"), 1);
  // The soldiers of the first drop step out awake and fall to the ground beside the robot.
  for (const char* soldier : {"1550", "1551"}) {
    const std::vector<std::string> drop = Lines(out, std::string("gmCreatureDropShip 1510: drops creature ") + soldier);
    ASSERT_EQ(drop.size(), 1u);
    EXPECT_NE(drop[0].find(", falling"), std::string::npos) << drop[0];
  }
  const std::vector<Landing> landings = Landings(out);
  ASSERT_GE(landings.size(), 2u) << out;
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(landings[i].z, 0.0f, 0.3f) << "on the yard's ground";
    EXPECT_NEAR(landings[i].y, 3.0f, 1.5f) << "8 out of the left doors of a ship holding along y 16";
  }
  // The tank walks where it came down.
  EXPECT_GE(CountLines(out, "gmActorSpiderTank 1553: the "), 1);
  // The second ship holds at its drop node, where its gunner stays aboard, and turns its side to the robot.
  EXPECT_EQ(CountLines(out, "gmCreatureDropShip 1511: waits, turning its shooters to the player"), 1);
  EXPECT_EQ(CountLines(out, "gmCreatureDropShip 1511: drops creature"), 0);
  const std::vector<std::string> turns = Lines(out, "gmCreatureDropShip 1511: turns its ");
  ASSERT_GE(turns.size(), 2u) << out;
  float wanted = 0.0f, now = 0.0f;
  char side[8];
  ASSERT_EQ(std::sscanf(turns.back().c_str(),
                        "gmCreatureDropShip 1511: turns its %7s side to the player: heading %f wanted, %f now", side,
                        &wanted, &now),
            3);
  EXPECT_LT(std::fabs(wanted - now), 10.0f) << "it has come round: " << turns.back();
  // The jets meet the ground under the ships.
  EXPECT_GE(CountLines(out, "gmDropShipThruster: a jet from "), 4);

  ts::ExpectGamePicturePixels(runs[0], pixels);
}

// The robot arrives facing the pond (a warp gate turned to 57 degrees) and walks towards it; the pen's generator
// stands at the centre, so the bergs come at once: each starts on its node of the loop round the pond and spawns
// its light soldier there, drifts at 5 a second from node to node, and at the respawn node (1543) jumps on to the
// loop's first node and spawns again. The pictures show a berg on the water.
TEST(YardField, TheBergsDriftRoundThePondAndSpawnTheirSoldiersAtTheRespawnNode) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = "0 0 -\n10 0 - 128 128 128 0\n90 0 -\n";
  // The berg drifting across the view (300 before it, 400 on it) on the pond's water.
  const std::vector<ts::GamePicturePixel> pixels = {
      {"the sky where the berg comes", 300, 360, 205, 0xB8D8F0},
      {"a berg on the pond", 400, 360, 205, 0xF8F8F8},
      {"the pond's water", 400, 240, 242, 0x205890},
  };
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  TwoFieldRuns(runs, script, 600, pixels, outputs,
               {YardFieldGeneratorAt("0 0 0"), ts::YardGrenadierAwayChange(), ts::YardGateFacingChange(57.0f)});
  if (HasFatalFailure()) return;
  const std::string& out = outputs[0];
  EXPECT_EQ(CountLines(out, "gmCreatureIceBerg 1512: spawns creature 1555 at (21.00, 35.00, 0.00)"), 1) << out;
  EXPECT_EQ(CountLines(out, "gmCreatureIceBerg 1513: spawns creature 1556 at (31.00, 45.00, 0.00)"), 1);
  const std::vector<std::string> arrivals = Lines(out, "gmCreatureIceBerg 1512: arrives at node ");
  ASSERT_GE(arrivals.size(), 4u) << out;
  EXPECT_NE(arrivals[0].find("node 1541 at (27.01, 35.00, 0.00); next node 1542"), std::string::npos)
      << "6 of the 10 to the next node, then within 4: " << arrivals[0];
  int jumps = 0;
  for (const std::string& line : arrivals)
    jumps += line.find("node 1543 at") != std::string::npos &&
             line.find("jumps on and spawns; next node 1540") != std::string::npos;
  EXPECT_GE(jumps, 1);
  ts::ExpectGamePicturePixels(runs[0], pixels);
}

}  // namespace shYardFieldRunTest
