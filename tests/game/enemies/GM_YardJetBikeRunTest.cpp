// The wall pen's jet bike, played headless on a copy of the yard with its pens, the wall pen's only the bike (1950
// in the far south-west), its driver 1951 and the soldier it brings later, 1952 (the guerrillas, turrets and drone
// left out, with their models and pools), with the pad script
// tests/game/enemies/jetbike.pad. The copy turns the warp gate to 240 degrees; the row of soldiers and the box
// pen's two, whom the road passes, are left out. The robot runs past the boxes and the wall's west end, bears
// right towards the pen and stands. Waking as the robot comes, the bike has locked its driver and its future
// passenger (promoted to the passenger's link), and its crew search invites both to their seats; each soldier
// takes its seat and rides. With both aboard and the robot near, the bike lets the passenger off to fight; with
// nobody left to fetch, the bike keeps its driver and attacks: it charges the robot and fires its guns as they
// bear. Two runs draw alike.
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
  // At 1005 both soldiers stand before the robot on foot, the shield's plate ahead and a grey body at the right;
  // no bike crosses the view.
  const std::vector<ts::GamePicturePixel> pictures = {{"a soldier's shield plate ahead", 420, 400, 235, 0x080810},
                                                      {"a grey body right of it", 420, 458, 268, 0xB0B0B0},
                                                      {"a body left of the robot", 420, 343, 270, 0x787878},
                                                      {"the sky", 420, 320, 150, 0xB8D8F0},
                                                      {"the grass", 420, 100, 420, 0x407828},
                                                      {"the robot's back", 420, 450, 315, 0x787878},
                                                      {"the shield plate later", 600, 400, 240, 0x080810},
                                                      {"the body right of it, turned to the light", 600, 458, 272, 0xF8F8F8},
                                                      {"the shield's plate ahead, on foot", 1005, 400, 235, 0x383830},
                                                      {"a grey body at the right", 1005, 462, 268, 0x787878},
                                                      {"the sky where no bike passes", 1005, 250, 260, 0xB8D8F0},
                                                      {"the sky further along", 1005, 520, 200, 0xB8D8F0},
                                                      {"the robot's back", 1005, 400, 330, 0x787878}};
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
  EXPECT_GE(shots[0], 1) << outputs[0];
  EXPECT_GE(shots[1], 1) << outputs[0];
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
