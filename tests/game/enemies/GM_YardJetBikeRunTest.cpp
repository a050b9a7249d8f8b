// The wall pen's jet bike, played headless on a copy of the yard with its pens, the wall pen's only the bike 1950,
// its driver 1951 and its passenger 1952 (the guerrillas, turrets and drone left out, with their models and pools),
// with the pad script tests/game/enemies/jetbike.pad. The copy keeps the bike awake across the yard (its kind's
// suspension range 400), moves it to the west side (-56, -26) with its driver east of it (-50, -28), places its
// passenger as the bike's "Passenger" in the far north-east corner (62, 62), and moves the warp gate so that the
// robot arrives at (18, 30), north-east of the centre, facing 245 degrees, where it stands for the whole run; the
// row of soldiers and the box pen's two are left out. The crew search seats the sleeping driver and binds the far
// passenger as payload; the bike drives across the yard to fetch it, lets it off within 85 of the robot and, with
// nobody left to fetch, keeps its driver and attacks. Its first charge comes from the south-west, past the wall's
// west end, and a shot of its guns strikes the robot. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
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
#include <utility>
#include <vector>

namespace yardJetBikeRunTest {

constexpr int c_frames = 1400;

TEST(YardJetBike, TheBikeSeatsItsCrewDropsThePassengerAndWithNobodyLeftToFetchAttacksTheRobot) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/jetbike.pad");
  ASSERT_FALSE(script.empty());
  // At 1064, as the bike's first charge comes from the south, the robot is seen from behind: the dark back of its
  // head block, its grey back below, the wall far off on the left, under the sky, on the grass.
  const std::vector<ts::GamePicturePixel> pictures = {{"the dark back of the robot's head", 1064, 400, 230, 0x080810},
                                                      {"the robot's grey back", 1064, 400, 380, 0x787878},
                                                      {"the wall far off on the left", 1064, 200, 210, 0x685858},
                                                      {"the sky", 1064, 200, 150, 0xB8D8F0},
                                                      {"the grass", 1064, 100, 420, 0x487828}};
  // Warp gate 0 moved and turned so that the robot arrives at (18, 30) facing 245 degrees.
  std::vector<tsDiscChange> changes = {{"Levels/Yard/creature.tdb", "\t\tNotDefault -14 0 0\n\t\tNotDefault 1 0 0 0\n",
                                        "\t\tNotDefault 23.9168 42.6879 0\n\t\tNotDefault -0.537300 0 0 0.843391\n"}};
  // The bike keeps awake across the yard (its kind's suspension range 400, not 30). It stands on the yard's west
  // side (-56, -26) with its driver east of it (-50, -28), and its passenger, placed as its "Passenger", waits in
  // the far north-east corner (62, 62).
  changes.push_back(ts::YardJetBikesAwakeChange());
  changes.push_back({"Levels/Yard/creature.tdb", "ObjectId:       1950\n\t\tNotDefault -56 -56 0\n",
                     "ObjectId:       1950\n\t\tNotDefault -56 -26 0\n"});
  changes.push_back({"Levels/Yard/creature.tdb", "ObjectId:       1951\n\t\tNotDefault -50 -57 0\n",
                     "ObjectId:       1951\n\t\tNotDefault -50 -28 0\n"});
  changes.push_back({"Levels/Yard/creature.tdb", "ObjectId:       1952\n\t\tNotDefault -57 -50 0\n",
                     "ObjectId:       1952\n\t\tNotDefault 62 62 0\n"});
  // The row of soldiers east of the centre and the box pen's two soldiers, whom the road to the pen passes, stay out.
  changes = ts::JoinedChanges(
      changes, ts::YardCreaturesLeftOutChanges(ts::JoinedIds(ts::JoinedIds({10, 11, 12, 20, 1600, 1601},
                                                                           ts::YardWallPenGuerrillaIds()),
                                                             ts::YardWallPenTurretsIds())));
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, ts::YardWallPenPoolsButTheJetBikeLeftOut, true, true);
  if (!outputs.empty()) ts::KeepYardRun(runs[0], outputs[0]);
  if (HasFatalFailure()) return;
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // The bike wakes with the yard, and its crew search has both its seats at once: the driver, placed as the bike's
  // "Driver" and still asleep, takes seat 0; the passenger, placed as its "Passenger" and far off, is bound to seat 1
  // as the payload to fetch. The driver aboard, the bike drives across the yard to fetch it, and it takes its seat there.
  const std::size_t arrived = ts::FindLine(lines, "gmMorphonCreature: arrives through warp gate 0");
  ASSERT_LT(arrived, lines.size()) << outputs[0];
  const std::size_t driver = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 booked", arrived);
  ASSERT_LT(driver, lines.size()) << outputs[0];
  const std::size_t mounted = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 mounted", driver);
  ASSERT_LT(mounted, lines.size()) << outputs[0];
  const std::size_t bound = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 bound as payload", arrived);
  ASSERT_LT(bound, lines.size()) << outputs[0];
  const std::size_t fetching = ts::FindLine(lines, "gmCreatureJetBike: 1950 goal 9", bound);
  ASSERT_LT(fetching, lines.size()) << outputs[0];
  const std::size_t both = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 mounted", fetching);
  ASSERT_LT(both, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 booked", fetching), both) << outputs[0];
  // The bike's own reports show whom it carries, and where: the driver alone on the way, and the passenger taken
  // on within 25 of where it waited.
  const auto report = [&](std::size_t i, ts::JetBikeReport& r) { return ts::ReadJetBikeReport(lines[i], 1950, r); };
  bool carriedDriver = false, carriedBoth = false;
  for (std::size_t i = mounted; i < lines.size(); ++i) {
    ts::JetBikeReport r;
    if (!report(i, r)) continue;
    if (i < both) carriedDriver = carriedDriver || (r.seat0 == 1951 && r.seat1 == -1);
    if (i > both && r.seat1 == 1952 && !carriedBoth) {
      carriedBoth = r.seat0 == 1951;
      EXPECT_LT(std::hypot(r.x - 62.0f, r.y - 62.0f), 25.0f) << lines[i];
    }
  }
  EXPECT_TRUE(carriedDriver) << outputs[0];
  // Taken on 54 from the robot, the passenger is let off at once, before the bike's next report (a second, 60
  // frames): a report with both aboard shows it taken on within 25 of where it waited, else the drop follows within
  // those frames.
  if (!carriedBoth) {
    const std::size_t letOff = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 dismounted", both);
    ASSERT_LT(letOff, lines.size()) << outputs[0];
    int frames = 0;
    for (std::size_t i = both; i < letOff; ++i) frames += lines[i].rfind("frame ", 0) == 0 ? 1 : 0;
    EXPECT_LT(frames, 60) << outputs[0];
  }
  // Once it knows where the robot is, the bike reports its first alert, and only once however long it plays.
  std::size_t alerts = 0;
  for (const std::string& line : lines) alerts += line.rfind("gmCreatureJetBike: 1950 alert at (", 0) == 0 ? 1 : 0;
  EXPECT_EQ(alerts, 1u) << outputs[0];
  // With both seats mounted it takes the drop and lets the passenger off within 85 of the robot. The driver alone then, with nobody linked, coming or invited, nobody is left to fetch: the next goal
  // is the attack, and the bike charges the robot, its guns firing as they bear on it.
  const std::size_t drop = ts::FindLine(lines, "gmCreatureJetBike: 1950 goal 3", both);
  ASSERT_LT(drop, lines.size()) << outputs[0];
  const std::size_t off = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 dismounted", drop);
  ASSERT_LT(off, lines.size()) << outputs[0];
  // The robot stands where it arrived, unless it is seen stepping later.
  float robotX = 0.0f, robotY = 0.0f, robotZ = 0.0f, robotHeading = 0.0f;
  bool robotSeen = std::sscanf(lines[arrived].c_str(), "gmMorphonCreature: arrives through warp gate 0 at (%f, %f, %f) heading %f",
                               &robotX, &robotY, &robotZ, &robotHeading) == 4;
  EXPECT_NEAR(robotX, 18.0f, 0.01f) << lines[arrived];
  EXPECT_NEAR(robotY, 30.0f, 0.01f) << lines[arrived];
  for (std::size_t i = arrived; i < off; ++i) {
    int gait = 0;
    float phase = 0.0f, left = 0.0f, right = 0.0f, x = 0.0f, y = 0.0f;
    if (std::sscanf(lines[i].c_str(), "gmMorphonActor.stride %d %f feet %f %f at %f %f", &gait, &phase, &left, &right,
                    &x, &y) != 6)
      continue;
    robotX = x;
    robotY = y;
    robotSeen = true;
  }
  ASSERT_TRUE(robotSeen) << outputs[0];
  for (std::size_t i = off; i < lines.size(); ++i) {
    ts::JetBikeReport r;
    if (!report(i, r)) continue;
    EXPECT_LE(std::hypot(r.x - robotX, r.y - robotY), 85.0f) << lines[i] << ", the robot at " << robotX << " " << robotY;
    break;
  }
  const std::size_t attack = ts::FindLine(lines, "gmCreatureJetBike: 1950 goal ", drop + 1);
  ASSERT_LT(attack, lines.size()) << outputs[0];
  EXPECT_EQ(lines[attack], "gmCreatureJetBike: 1950 goal 1") << outputs[0];
  int shots[2] = {0, 0};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (int gun = 0; gun < 2; ++gun) {
      if (lines[i] != "gmActorJetBike: gun " + std::to_string(gun) + " fires") continue;
      EXPECT_GT(i, attack) << "only the attack fires";
      ++shots[gun];
    }
  }
  EXPECT_GE(shots[0], 3) << outputs[0];
  EXPECT_GE(shots[1], 3) << outputs[0];
  // Its shots strike the robot (its first charge's, at game frame 1074): each hit of the bike's gun (weapon type 38,
  // 5 a shot) comes straight after a shot of it strikes an object, and takes its 5 off the robot's health.
  int hits = 0;
  float health = 100.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float amount = 0.0f, left = 0.0f, full = 0.0f;
    int hitType = 0, weapon = 0;
    if (std::sscanf(lines[i].c_str(), "gmMorphonCreature: takes %f (hit type 0x%x, weapon type %d); health %f of %f",
                    &amount, &hitType, &weapon, &left, &full) != 5)
      continue;
    if (weapon == 38) {
      ++hits;
      EXPECT_GT(i, attack) << lines[i];
      EXPECT_FLOAT_EQ(amount, 5.0f) << lines[i];
      EXPECT_FLOAT_EQ(left, health - 5.0f) << lines[i];
      ASSERT_GT(i, 0u);
      EXPECT_EQ(lines[i - 1].rfind("gmEnergyBlastProjectile: MachineGunJetBike strikes an object at (", 0), 0u)
          << lines[i - 1];
    }
    health = left;
  }
  EXPECT_GE(hits, 1) << outputs[0];
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 dismounted"), lines.size())
      << "the bike never lets its driver off";
  int reports = 0;
  for (std::size_t i = attack; i < lines.size(); ++i) {
    ts::JetBikeReport r;
    if (!report(i, r)) continue;
    ++reports;
    EXPECT_EQ(r.seat0, 1951) << lines[i];
    EXPECT_EQ(r.seat1, -1) << lines[i];
  }
  EXPECT_GE(reports, 1) << outputs[0];
}

}  // namespace yardJetBikeRunTest
