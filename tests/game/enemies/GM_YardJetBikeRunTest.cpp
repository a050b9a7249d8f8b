// The wall pen's jet bike, played headless on a copy of the yard with its pens, the wall pen's only the bike (1950
// in the far south-west), its driver 1951 and the soldier it brings later, 1952 (the guerrillas, turrets and drone
// left out, with their models and pools), with the pad script
// tests/game/enemies/jetbike.pad. The copy turns the warp gate to 240 degrees; the row of soldiers and the box
// pen's two, whom the road passes, are left out. The robot runs past the boxes and the wall's west end, bears
// right towards the pen and stands. Waking as the robot comes, the bike has locked its driver and its future
// passenger (promoted to the passenger's link), and its crew search invites both to their seats; each soldier
// takes its seat and rides. With both aboard and the robot near, the bike lets the passenger off to fight; with
// nobody left to fetch, the bike keeps its driver and attacks: pass after pass it charges by the robot, firing
// each gun as it bears, and its shots strike the robot. The camera swings round the robot meanwhile, and the
// pictures catch a muzzle flash and a shot. Two runs draw alike.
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

// The wall pen's guerrillas', turrets' and drone's models and pools out of the copy's animation data ("" when done).
std::string OtherWallPenPoolsLeftOut(const tsTempDataRoot& folder) {
  return ts::YardAnimConfigLinesLeftOut(folder, ts::JoinedLines(ts::YardGuerrillaPoolLines(), ts::YardTurretsPoolLines()),
                                        "the guerrilla's, the turrets' and the drone's models and pools");
}

TEST(YardJetBike, TheBikeSeatsItsCrewDropsThePassengerAndWithNobodyLeftToFetchAttacksTheRobot) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/jetbike.pad");
  ASSERT_FALSE(script.empty());
  // Standing near the pen (game frame 420), the robot faces the pen: the dark plate of a medium soldier's riot
  // shield ahead, grey bodies beside it on the grass, under the sky; at 600 they have moved, one body now lit white.
  // As the bike's left gun fires at 855, its muzzle flash blazes warm white above the robot's head, the bike itself
  // racing past at the right; a frame later only a haze is left there. At 1226, as the next shot strikes, a
  // yellow-orange star of it shines at the robot's right shoulder, in the pink glow of the burst before, which was
  // all a frame earlier; the robot's grey back beside it stays.
  const std::vector<ts::GamePicturePixel> pictures = {{"a soldier's shield plate ahead", 420, 400, 235, 0x080810},
                                                      {"a grey body right of it", 420, 458, 268, 0xB0B0B0},
                                                      {"a body left of the robot", 420, 343, 270, 0x787878},
                                                      {"the sky", 420, 320, 150, 0xB8D8F0},
                                                      {"the grass", 420, 100, 420, 0x407828},
                                                      {"the robot's back", 420, 450, 315, 0x787878},
                                                      {"the shield plate later", 600, 400, 240, 0x080810},
                                                      {"the body right of it, turned to the light", 600, 458, 272, 0xF8F8F8},
                                                      {"the muzzle flash's core", 855, 322, 155, 0xF8E8D8},
                                                      {"the flash's glow beside it", 855, 300, 155, 0xF0D0A8},
                                                      {"the sky away from it", 855, 600, 200, 0xB8D8F0},
                                                      {"a haze where the flash was", 856, 322, 155, 0xB8C8E0},
                                                      {"the burst's glow before the shot", 1225, 452, 316, 0xF0D0D8},
                                                      {"the shot's star", 1226, 452, 316, 0xF0A840},
                                                      {"the star's arm", 1226, 450, 316, 0xF0B040},
                                                      {"the robot's back beside it", 1226, 420, 330, 0x787878}};
  std::vector<tsDiscChange> changes = {ts::YardGateFacingChange(240.0f)};
  // The row of soldiers east of the centre and the box pen's two soldiers, whom the road to the pen passes, stay out.
  changes = ts::JoinedChanges(
      changes, ts::YardCreaturesLeftOutChanges(ts::JoinedIds(ts::JoinedIds({10, 11, 12, 20, 1600, 1601},
                                                                           ts::YardWallPenGuerrillaIds()),
                                                             ts::YardWallPenTurretsIds())));
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, OtherWallPenPoolsLeftOut, true, true);
  if (HasFatalFailure()) return;
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // The driver, placed as the bike's "Driver", is invited to seat 0 as the bike wakes; the future passenger,
  // promoted to the passenger's link at the bike's start, to seat 1. Each soldier answers its offer by taking the
  // seat: booked, mounted, riding.
  const std::size_t woke = ts::FindLine(lines, "gmCreatureSystem: creature 1950 resumes");
  ASSERT_LT(woke, lines.size()) << outputs[0];
  const std::size_t driver = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 invited", woke);
  ASSERT_LT(driver, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 invited", woke), lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureMediumGrunt.mode 1951 jetbike", driver), lines.size()) << outputs[0];
  const std::size_t mounted = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 mounted", driver);
  ASSERT_LT(mounted, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureMediumGrunt.seat 1951 rides jet bike 1950", mounted), lines.size()) << outputs[0];
  const std::size_t both = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 mounted", woke);
  ASSERT_LT(both, lines.size()) << outputs[0];
  // Once its crew knows where the robot is, the bike reports its first alert, and only once however long it plays.
  std::size_t alerts = 0;
  for (const std::string& line : lines) alerts += line.rfind("gmCreatureJetBike: 1950 alert at (", 0) == 0 ? 1 : 0;
  EXPECT_EQ(alerts, 1u) << outputs[0];
  // With both seats mounted it takes the drop; the robot within reach already, the passenger gets off at once and
  // fights. The driver alone, the payload search finds nobody to fetch and hands the bike to its attack in the
  // same update: the driver stays aboard and the bike charges the robot, its guns firing as they bear on it.
  const std::size_t drop = ts::FindLine(lines, "gmCreatureJetBike: 1950 goal 3", both);
  ASSERT_LT(drop, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 dismounted", drop), lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureMediumGrunt.mode 1952 combat", drop), lines.size()) << outputs[0];
  const std::size_t fetch = ts::FindLine(lines, "gmCreatureJetBike: 1950 goal 9", drop);
  ASSERT_LT(fetch, lines.size()) << outputs[0];
  const std::size_t attack = ts::FindLine(lines, "gmCreatureJetBike: 1950 goal ", fetch + 1);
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
  // Its shots strike the robot, pass after pass: each hit of the bike's gun (weapon type 38, 5 a shot) comes
  // straight after a shot of it strikes an object, and takes its 5 off the robot's health.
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
  EXPECT_GE(hits, 3) << outputs[0];
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 dismounted"), lines.size())
      << "the bike never lets its driver off";
  int reports = 0;
  for (std::size_t i = attack; i < lines.size(); ++i) {
    float x = 0.0f, y = 0.0f, z = 0.0f, heading = 0.0f, bank = 0.0f;
    int seat0 = 0, seat1 = 0;
    if (std::sscanf(lines[i].c_str(), "gmActorJetBike: 1950 at (%f, %f, %f) heading %f bank %f riders %d %d", &x, &y,
                    &z, &heading, &bank, &seat0, &seat1) != 7)
      continue;
    ++reports;
    EXPECT_EQ(seat0, 1951) << lines[i];
    EXPECT_EQ(seat1, -1) << lines[i];
  }
  EXPECT_GE(reports, 1) << outputs[0];
}

}  // namespace yardJetBikeRunTest
