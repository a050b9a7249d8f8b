// The wall pen's jet bike finding its crew, played headless on a copy of the yard whose wall pen is its only pen,
// with only the bike 1950 and its two soldiers 1951 and 1952 of that pen (the guerrillas, turrets and drone left
// out, with their models and pools) and without the row of soldiers, with the pad script
// tests/game/enemies/jetbike_crew.pad. The copy keeps the bike and the medium soldiers awake across the yard (a
// suspension range of 400 for both kinds), places the bike's "Driver" 12 east of it (-44, -56) and its
// "Passenger" 13 north of it (-60, -44), and moves the warp gate so that the robot arrives at (-56, 40),
// 96 north of the bike, facing -102 degrees, where it stands for the whole run, too far from both soldiers for
// either to be refused a seat (a jet bike seats nobody within 20 of the robot). The bike's find-a-crew goal
// invites both soldiers in one update, they walk up and leap into the driver's and the gunner's seats, the
// bike rides off towards the robot with both aboard, lets its gunner off within 85 of it, and attacks with its
// driver, both its guns firing; the gunner let off fights the robot with its volleys. The picture shows the
// crewed bike on its way. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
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

namespace yardJetBikeCrewRunTest {

constexpr int c_frames = 700;

// The copy's creature data: the warp gate, the two kinds' suspension ranges and the soldiers' places.
std::vector<tsDiscChange> CrewChanges() {
  // Warp gate 0 moved and turned so that the robot arrives at (-56, 40) facing -102 degrees.
  std::vector<tsDiscChange> changes = {{"Levels/Yard/creature.tdb", "\t\tNotDefault -14 0 0\n\t\tNotDefault 1 0 0 0\n",
                                        "\t\tNotDefault -53.0892 53.6941 0\n\t\tNotDefault 0.629320 0 0 -0.777146\n"}};
  changes.push_back(ts::YardJetBikesAwakeChange());
  changes.push_back({"creature.tmd",
                     "\"SuspensionRange\" 35 \"Radius Range(0.000000,500.000000)\"\n\t\tFloat \"False\" \"ApproxHeight\" 2.2",
                     "\"SuspensionRange\" 400 \"Radius Range(0.000000,500.000000)\"\n\t\tFloat \"False\" \"ApproxHeight\" 2.2"});
  changes.push_back({"Levels/Yard/creature.tdb", "ObjectId:       1951\n\t\tNotDefault -50 -57 0\n",
                     "ObjectId:       1951\n\t\tNotDefault -44 -56 0\n"});
  changes.push_back({"Levels/Yard/creature.tdb", "ObjectId:       1952\n\t\tNotDefault -57 -50 0\n",
                     "ObjectId:       1952\n\t\tNotDefault -60 -44 0\n"});
  return ts::JoinedChanges(changes, ts::YardCreaturesLeftOutChanges(ts::JoinedIds(
                                        ts::JoinedIds({10, 11, 12, 20}, ts::YardWallPenGuerrillaIds()),
                                        ts::YardWallPenTurretsIds())));
}

TEST(YardJetBikeCrew, TheBikeInvitesTwoSoldiersWhoWalkUpAndTakeBothSeatsThenRidesOffWithThemAndFires) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/jetbike_crew.pad");
  ASSERT_FALSE(script.empty());
  // At 270, both soldiers aboard, the bike rides north towards the robot, seen far off on the view's left
  // against the sky: its grey hull above the grass and a rider sitting up on it, the sky above him and beside
  // the bike; the dark back of the robot's head in the middle.
  const std::vector<ts::GamePicturePixel> pictures = {{"the crewed bike's hull", 270, 75, 220, 0x787878},
                                                      {"a rider on the bike", 270, 93, 206, 0x787878},
                                                      {"the sky above the rider", 270, 93, 198, 0xB8D8F0},
                                                      {"the sky beside the bike", 270, 40, 218, 0xB8D8F0},
                                                      {"the sky beyond the bike", 270, 150, 218, 0xB8D8F0},
                                                      {"the grass below the bike", 270, 75, 230, 0x488028},
                                                      {"the dark back of the robot's head", 270, 400, 230, 0x383830}};
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, CrewChanges(), ts::YardWallPenPoolsButTheJetBikeLeftOut, false, true);
  if (!outputs.empty()) ts::KeepYardRun(runs[0], outputs[0]);
  if (HasFatalFailure()) return;
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  const std::size_t arrived = ts::FindLine(lines, "gmMorphonCreature: arrives through warp gate 0 at (-56.00, 40.00, ");
  ASSERT_LT(arrived, lines.size()) << outputs[0];
  // The bike wakes looking for a crew: its find-a-crew goal invites both its placed soldiers in one update (the
  // driver to seat 0, the gunner, within 25 of the bike, to seat 1 rather than bound as payload to fetch), then
  // waits.
  const std::size_t driverInvited = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 invited", arrived);
  ASSERT_LT(driverInvited, lines.size()) << outputs[0];
  ASSERT_LT(driverInvited + 1, lines.size());
  EXPECT_EQ(lines[driverInvited + 1], "gmCreatureJetBike: 1950 seat 1 rider 1952 invited") << "both seats at once";
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 bound as payload"), lines.size());
  const std::size_t waiting = ts::FindLine(lines, "gmAIGoal_JetBikeFindACrew: 1950 status 1", driverInvited);
  ASSERT_LT(waiting, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmAIGoal_JetBikeFindACrew: 1950 status 0", arrived), driverInvited);

  // Each soldier takes up the seat goal, books its seat, walks up to the bike's side and leaps into its seat,
  // and is seated there.
  struct Crew {
    int id;
    unsigned seat;
    float placedX, placedY;
  };
  const Crew crew[] = {{1951, 0, -44.0f, -56.0f}, {1952, 1, -60.0f, -44.0f}};
  std::size_t bothMounted = 0;
  for (const Crew& c : crew) {
    SCOPED_TRACE(c.id);
    const std::string id = std::to_string(c.id);
    const std::string seat = "gmCreatureJetBike: 1950 seat " + std::to_string(c.seat) + " rider " + id;
    const std::size_t goal = ts::FindLine(lines, "gmCreatureMediumGrunt.goal " + id + " seat", driverInvited);
    ASSERT_LT(goal, lines.size()) << outputs[0];
    const std::size_t booked = ts::FindLine(lines, seat + " booked", driverInvited);
    ASSERT_LT(booked, lines.size()) << outputs[0];
    const std::size_t jumps = ts::FindLine(lines, "gmAIGoal_UseCreatureWithASeat: " + id + " jumps into 1950", booked);
    ASSERT_LT(jumps, lines.size()) << outputs[0];
    const std::size_t leap = ts::FindLine(lines, "gmEvadeCommand: " + id + " leaps with set ", jumps);
    ASSERT_LT(leap, lines.size()) << outputs[0];
    float fromX = 0.0f, fromY = 0.0f, fromZ = 0.0f;
    const std::size_t from = lines[leap].find(" from ");
    ASSERT_NE(from, std::string::npos) << lines[leap];
    ASSERT_EQ(std::sscanf(lines[leap].c_str() + from, " from %f %f %f", &fromX, &fromY, &fromZ), 3) << lines[leap];
    // It walked from where it was placed, to within a leap of the bike.
    EXPECT_GT(std::hypot(fromX - c.placedX, fromY - c.placedY), 3.0f) << lines[leap];
    EXPECT_LT(std::hypot(fromX + 56.0f, fromY + 56.0f), 10.0f) << lines[leap];
    int frames = 0;
    for (std::size_t i = booked; i < leap; ++i) frames += lines[i].rfind("frame ", 0) == 0 ? 1 : 0;
    EXPECT_GT(frames, 20) << "the walk takes its time";
    const std::size_t mounted = ts::FindLine(lines, seat + " mounted", leap);
    ASSERT_LT(mounted, lines.size()) << outputs[0];
    EXPECT_LT(mounted, ts::FindLine(lines, "gmAIGoal_UseCreatureWithASeat: " + id + " mounts 1950", leap));
    bothMounted = std::max(bothMounted, mounted);
  }
  EXPECT_LT(ts::FindLine(lines, "gmAIGoal_JetBikeFindACrew: 1950 status 2", waiting), lines.size()) << outputs[0];

  // With both seats mounted the bike takes the drop and rides off towards the robot, both aboard.
  const std::size_t drop = ts::FindLine(lines, "gmCreatureJetBike: 1950 goal 3", bothMounted);
  ASSERT_LT(drop, lines.size()) << outputs[0];
  const std::size_t letOff = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 dismounted", drop);
  ASSERT_LT(letOff, lines.size()) << outputs[0];
  bool rodeOff = false;
  for (std::size_t i = drop; i < letOff; ++i) {
    ts::JetBikeReport r;
    if (!ts::ReadJetBikeReport(lines[i], 1950, r)) continue;
    EXPECT_EQ(r.seat0, 1951) << lines[i];
    EXPECT_EQ(r.seat1, 1952) << lines[i];
    rodeOff = rodeOff || std::hypot(r.x + 56.0f, r.y + 56.0f) > 5.0f;
  }
  EXPECT_TRUE(rodeOff) << outputs[0];
  // The gunner is let off within 85 of the robot; the next report shows the bike there, with its driver alone.
  for (std::size_t i = letOff; i < lines.size(); ++i) {
    ts::JetBikeReport r;
    if (!ts::ReadJetBikeReport(lines[i], 1950, r)) continue;
    EXPECT_LE(std::hypot(r.x + 56.0f, r.y - 40.0f), 85.0f) << lines[i];
    EXPECT_EQ(r.seat0, 1951) << lines[i];
    EXPECT_EQ(r.seat1, -1) << lines[i];
    break;
  }
  // Nobody left to fetch, the driver attacks: both guns fire, and only then.
  const std::size_t attack = ts::FindLine(lines, "gmCreatureJetBike: 1950 goal 1", letOff);
  ASSERT_LT(attack, lines.size()) << outputs[0];
  int shots[2] = {0, 0};
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (int gun = 0; gun < 2; ++gun)
      if (lines[i] == "gmActorJetBike: gun " + std::to_string(gun) + " fires") {
        EXPECT_GT(i, attack) << "only the attack fires";
        ++shots[gun];
      }
  EXPECT_GE(shots[0], 3) << outputs[0];
  EXPECT_GE(shots[1], 3) << outputs[0];
  // The gunner let off fights the robot: its volleys, and a bolt of its rifle (weapon type 29) strikes the robot.
  const std::size_t volley = ts::FindLine(lines, "gmCreatureMediumGrunt.volley 1952 ", letOff);
  ASSERT_LT(volley, lines.size()) << outputs[0];
  bool struck = false;
  for (std::size_t i = volley; i < lines.size() && !struck; ++i)
    struck = lines[i].rfind("gmMorphonCreature: takes ", 0) == 0 && lines[i].find("(hit type 0x8, weapon type 29)") != std::string::npos;
  EXPECT_TRUE(struck) << outputs[0];
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 dismounted"), lines.size())
      << "the bike never lets its driver off";
}

}  // namespace yardJetBikeCrewRunTest
