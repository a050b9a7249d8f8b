// The yard's field pen, played headless on copies of the yard with the pen (the row's light grunts at peace, the
// grenade soldier away): with tests/game/enemies/field.pad the first drop ship flies its route of command nodes,
// holds, opens its doors and drops two light soldiers who fall by the robot, chooses the drop node nearer the robot
// at its choice node and drops a medium soldier and the spider tank from its rear, and leaves at the route's end,
// while the second ship turns its gunner's side to the robot; on a yard whose robot faces the pond the icebergs drift
// round it and spawn their soldiers. Like the other pens' creatures, the pen stays out of the shipped yard, whose
// other runs it would move.
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace shYardFieldRunTest {

// One record of the yard's creature file: its type, id and field lines.
std::string Record(const std::string& type, int id, const std::vector<std::string>& fields) {
  std::string text = "\t~" + type + "\n\t{\n\t\tObjectId:       " + std::to_string(id) + "\n";
  for (const std::string& field : fields) text += "\t\t" + field + "\n";
  return text + "\t}\n";
}

std::string Dictionary(const std::string& type, const std::vector<std::string>& labels) {
  std::string text = "\t~" + type + "\n\t{\n";
  for (const std::string& label : labels) text += "\t\t\"" + label + "\"\n";
  return text + "\t}\n";
}

// The quaternion "w x y z" of a heading in degrees.
std::string Heading(float degrees) {
  const float half = degrees * 3.14159265f / 360.0f;
  char text[64];
  std::snprintf(text, sizeof text, "NotDefault %.6f 0 0 %.6f", std::cos(half), std::sin(half));
  return text;
}

std::string Node(int id, const char* position, int hint, const std::vector<int>& links) {
  std::string list = std::to_string(links.size());
  for (int link : links) list += " " + std::to_string(link);
  return Record("CommandNode", id,
                {std::string("NotDefault ") + position, "Default", "NotDefault " + std::to_string(hint),
                 links.empty() ? "Default" : "NotDefault " + list});
}

// The changes (after YardGruntsAtPeaceChanges) that put the field pen into the yard, east of the row between the
// hill and the pond, beyond the other pens' walks: a generator at (40, 0) that lets the pen out once the robot
// stands within 8 of it; the first drop ship (style 1, "DoorScheme" "12", "TimerDelay" 0.5) with two light
// soldiers, a pause, a medium soldier and a spider tank, on a route in from the south (1520), east of the hill
// (1521, a drop node), a choice towards the player (1522, hint 16) between a drop node north-east of the robot
// (1523) and one far east (1524), and out to the north (1525, the end); the second ship (style 2) with a medium
// soldier who stays aboard ("BehaviorScheme" "1"), in from the east to a drop node east of the pond (1531) and on
// to its end (1532); two icebergs (types 0 and 1) on a loop of four nodes over the pond (1540 to 1543), the last
// a respawn node (hint 15), each carrying a light soldier.
std::vector<tsDiscChange> YardFieldPenChanges(const char* generator = "40 -6 0") {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string dictionary =
      Dictionary("CreatureMediumGrunt", {"Position", "Orientation", "Generate"}) +
      Dictionary("CreatureSpiderTank", {"Position", "Orientation", "Generate", "InitialState"}) +
      Dictionary("CommandNode", {"Position", "Orientation", "Hint", "Links"}) +
      Dictionary("CreatureDropShip", {"Position", "Orientation", "DropShipMoveToNode", "TimerDelay", "DoorScheme",
                                      "BehaviorScheme", "DroppingStyle", "SpawnList", "CreaturesToSpawn", "Generate"}) +
      Dictionary("CreatureIceBerg", {"Position", "MoveToNode", "VisualType", "CreaturesToSpawn", "Generate"}) +
      Dictionary("CreatureGenerator", {"Position", "ActivationProximity", "ProximityType", "ActivationZ", "Type", "Links"});
  const std::string away = "NotDefault false";
  std::string records =
      Record("CreatureGenerator", 1500,
             {std::string("NotDefault ") + generator, "NotDefault 8", "NotDefault 1", "NotDefault 20", "NotDefault 0",
              "NotDefault 4 1510 1511 1512 1513"}) +
      // The first ship and its passengers.
      Record("CreatureDropShip", 1510,
             {"NotDefault 140 18 16", Heading(180.0f), "NotDefault 1520", "NotDefault 0.5", "NotDefault \"12\"",
              "Default", "NotDefault 1", "NotDefault \"oopoo\"", "NotDefault 4 1550 1551 1552 1553", away}) +
      Record("CreatureLightGrunt", 1550, {"NotDefault 20 -110 0", "NotDefault 1 0 0 0", away}) +
      Record("CreatureLightGrunt", 1551, {"NotDefault 20 -110 0", "NotDefault 1 0 0 0", away}) +
      Record("CreatureMediumGrunt", 1552, {"NotDefault 20 -110 0", "NotDefault 1 0 0 0", away}) +
      Record("CreatureSpiderTank", 1553, {"NotDefault 20 -110 0", "NotDefault 1 0 0 0", away, "Default"}) +
      Node(1520, "100 18 14", 0, {1521}) + Node(1521, "62 16 10", 4, {1522}) + Node(1522, "34 13 12", 16, {1523, 1524}) +
      Node(1523, "20 10 10", 4, {1525}) + Node(1524, "-40 60 14", 4, {1525}) + Node(1525, "-100 10 20", 5, {}) +
      // The second ship and its gunner.
      Record("CreatureDropShip", 1511,
             {"NotDefault 130 60 30", Heading(200.0f), "NotDefault 1530", "Default", "Default", "NotDefault \"1\"",
              "NotDefault 2", "NotDefault \"o\"", "NotDefault 1 1554", away}) +
      Record("CreatureMediumGrunt", 1554, {"NotDefault 130 60 0", "NotDefault 1 0 0 0", away}) +
      Node(1530, "100 50 24", 0, {1531}) + Node(1531, "80 42 20", 4, {1532}) + Node(1532, "140 100 30", 5, {}) +
      // The icebergs and their soldiers.
      Record("CreatureIceBerg", 1512, {"NotDefault 26 40 -30", "NotDefault 1540", "Default", "NotDefault 1 1555", away}) +
      Record("CreatureIceBerg", 1513, {"NotDefault 26 40 -30", "NotDefault 1542", "NotDefault 1", "NotDefault 1 1556", away}) +
      Record("CreatureLightGrunt", 1555, {"NotDefault 26 40 0", "NotDefault 1 0 0 0", away}) +
      Record("CreatureLightGrunt", 1556, {"NotDefault 26 40 0", "NotDefault 1 0 0 0", away}) +
      Node(1540, "21 35 0", 0, {1541}) + Node(1541, "31 35 0", 0, {1542}) + Node(1542, "31 45 0", 0, {1543}) +
      Node(1543, "21 45 0", 15, {1540});
  return {{file, "\t\t\"GateNumber\"\n\t}\n}", "\t\t\"GateNumber\"\n\t}\n" + dictionary + "}"},
          {file, "\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n",
           records + "\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n"}};
}

// The drop ships' model and actor pool in a yard disc copy's animation data: the shipped yard has neither, for
// the pool's start-up alone makes every other yard run play differently, and the model's load delays their first
// frame. The copy's "Levels/Yard/AnimConfig.gtxt" takes "Dropship.zip" before the grunt's model and
// "gmActorDropShip" before the grenade soldier's pool, and its binary form leaves the archive, so the game reads
// the text. "" when done, else what went wrong.
std::string AddDropShipPool(const tsTempDataRoot& folder) {
  const std::string archive = folder.Folder() + "/GMD/gmd.zip";
  const std::string member = "Levels/Yard/AnimConfig.gtxt";
  const std::string stage = folder.Folder() + "/pool";
  std::filesystem::create_directories(stage + "/Levels/Yard");
  if (std::system(("unzip -p '" + archive + "' '" + member + "' > '" + stage + "/" + member + "'").c_str()) != 0)
    return "no " + member + " in " + archive;
  std::string text;
  {
    std::ifstream in(stage + "/" + member, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string grenadier = "\t\t\tgmActorGrenadeGrunt\n";
  int added = 0;
  for (std::size_t at = text.find(grenadier); at != std::string::npos; at = text.find(grenadier, at + 2 * grenadier.size())) {
    text.insert(at, "\t\t\tgmActorDropShip\n");
    ++added;
  }
  if (added != 2) return member + " has " + std::to_string(added) + " grenade soldier pools, not 2";
  const std::string grunt = "\t\t\tGrunt.zip\n";
  added = 0;
  for (std::size_t at = text.find(grunt); at != std::string::npos; at = text.find(grunt, at + 2 * grunt.size())) {
    text.insert(at, "\t\t\tDropship.zip\n");
    ++added;
  }
  if (added != 2) return member + " loads the grunt's model " + std::to_string(added) + " times, not 2";
  std::ofstream(stage + "/" + member, std::ios::binary) << text;
  if (std::system(("cd '" + stage + "' && zip -q '" + archive + "' '" + member + "'").c_str()) != 0) return "cannot add " + member;
  if (std::system(("zip -q -d '" + archive + "' Levels/Yard/AnimConfig.gbin").c_str()) != 0) return "cannot take out the binary form";
  return "";
}

// Two runs (ts::TwoYardRuns) on copies of the yard with the row at peace, `changes` and the drop ships' pool;
// every ship has its body.
void TwoFieldRuns(tsTempDataRoot (&runs)[2], const std::string& script, int frames,
                  const std::vector<ts::GamePicturePixel>& pixels, std::vector<std::string>& outputs,
                  const std::vector<tsDiscChange>& changes) {
  ts::TwoYardRuns(runs, script, frames, pixels, outputs, ts::JoinedChanges(ts::YardGruntsAtPeaceChanges(), changes),
                  &AddDropShipPool);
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
    if (std::sscanf(line.c_str(), "gmDropFromSkyCommand: lands at (%f, %f, %f)", &l.x, &l.y, &l.z) == 3) landings.push_back(l);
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
  // robot (850), a soldier in its first left doorway against the lit hull (1000), that soldier coming down by
  // the robot as the second falls from the other door (1100).
  const std::vector<ts::GamePicturePixel> pixels = {
      {"the inbound ship's hull, in its shadow", 850, 300, 60, kShade},
      {"the sky under it", 850, 500, 200, kSky},
      {"a soldier in the doorway", 1000, 325, 60, kShade},
      {"the lit hull beside the doorway", 1000, 200, 60, kLit},
      {"the sky under the hull", 1000, 200, 170, kSky},
      {"the first soldier at the ground", 1100, 318, 280, kLit},
      {"the second soldier falling", 1100, 578, 240, kShade},
      {"the sky above him", 1100, 500, 160, kSky},
  };
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  TwoFieldRuns(runs, script, 1900, pixels, outputs,
                         ts::JoinedChanges(YardFieldPenChanges(), {ts::YardGrenadierAwayChange()}));
  if (HasFatalFailure()) return;
  const std::string& out = outputs[0];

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
  EXPECT_EQ(CountLines(out, "gmCreatureDropShip 1510: drops creature 1553 from slot 4 at "), 1) << "the tank from the rear";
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
  ASSERT_EQ(std::sscanf(turns.back().c_str(), "gmCreatureDropShip 1511: turns its %7s side to the player: heading %f wanted, %f now",
                        side, &wanted, &now), 3);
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
                         ts::JoinedChanges(YardFieldPenChanges("0 0 0"),
                                           {ts::YardGrenadierAwayChange(), ts::YardGateFacingChange(57.0f)}));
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
    jumps += line.find("node 1543 at") != std::string::npos && line.find("jumps on and spawns; next node 1540") != std::string::npos;
  EXPECT_GE(jumps, 1);
  ts::ExpectGamePicturePixels(runs[0], pixels);
}

}  // namespace shYardFieldRunTest
