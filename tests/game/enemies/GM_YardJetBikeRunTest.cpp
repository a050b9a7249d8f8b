// The wall pen's jet bike, played headless on a copy of the yard with its pens and the bike's block
// (tests/game/enemies/jetbike_pen.tdb: the bike 1950 in the far south-west, its driver 1951 and the soldier it
// brings later, 1952) and the bike's actor pool and model in the yard's animation data, with the pad script
// tests/game/enemies/jetbike.pad. The copy turns the warp gate to 240 degrees; the row of soldiers and the box
// pen's two, whom the road passes, are left out. The robot runs past the boxes and the wall's west end, bears
// right towards the pen and stands. Waking as the robot comes, the bike has locked its driver and its future
// passenger (promoted to the passenger's link), and its crew search invites both to their seats; each soldier
// takes its seat and rides. With both aboard and the robot near, the bike lets the passenger off to fight, and
// with nobody left to fetch it drives at the robot with its driver, firing both guns. Two runs draw alike.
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
constexpr const char* c_recordsLine = "\t// records\n";

std::size_t Find(const std::vector<std::string>& lines, const std::string& head, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(head, 0) == 0) return i;
  return lines.size();
}

// The bike's pool and model join both blocks of the yard copy's animation data (its text form; the binary form leaves the
// archive so that the game reads the text): "" when done, else what went wrong.
std::string JetBikePoolAdded(const tsTempDataRoot& folder) {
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
  const std::string pool = "\t\t\tgmActorSpiderTank\n";
  int added = 0;
  for (std::size_t at = text.find(pool); at != std::string::npos; at = text.find(pool, at + pool.size())) {
    text.insert(at + pool.size(), "\t\t\tgmActorJetBike\n");
    ++added;
  }
  if (added != 2) return member + " has " + std::to_string(added) + " actor pools, not 2";
  const std::string models = "\t\t\tSpiderTank.zip\n";
  int lists = 0;
  for (std::size_t at = text.find(models); at != std::string::npos; at = text.find(models, at + models.size())) {
    text.insert(at + models.size(), "\t\t\tJetBike.zip\n");
    ++lists;
  }
  if (lists != 2) return member + " has " + std::to_string(lists) + " lists of models, not 2";
  std::ofstream(stage + "/" + member, std::ios::binary) << text;
  if (std::system(("cd '" + stage + "' && zip -q '" + archive + "' '" + member + "'").c_str()) != 0)
    return "cannot add " + member;
  std::system(("zip -q -d '" + archive + "' Levels/Yard/AnimConfig.gbin >/dev/null 2>&1").c_str());
  return "";
}

// The pen's block inserted into the yard copy's creature file: its dictionary entry before the pickups' entry,
// its records before the first pickup's record.
std::vector<tsDiscChange> JetBikePenChanges(const std::string& block) {
  const std::size_t split = block.find(c_recordsLine);
  if (split == std::string::npos) return {{"Levels/Yard/creature.tdb", "(the pen block's records line)", ""}};
  const std::string entry = block.substr(0, split);
  const std::string records = block.substr(split + std::string(c_recordsLine).size());
  const std::string pickupEntry = "\t~GizmitePickup\n\t{\n\t\t\"Position\"";
  const std::string pickup = "\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n";
  return {{"Levels/Yard/creature.tdb", pickupEntry, entry + pickupEntry},
          {"Levels/Yard/creature.tdb", pickup, records + pickup}};
}

TEST(YardJetBike, TheBikeSeatsItsCrewDropsThePassengerByTheRobotAndDrivesAtItFiringBothGuns) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/jetbike.pad");
  const std::string block = ts::CheckoutFile("tests/game/enemies/jetbike_pen.tdb");
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(block.empty());
  // Standing near the pen (game frame 420), the robot faces the pen: the dark plate of a medium soldier's riot
  // shield ahead, grey bodies beside it on the grass, under the sky; at 600 they have moved, one body now lit white.
  // At 1005 the bike, its driver aboard, sweeps past close in front of the robot, banked in its turn: its long white
  // hull across the middle of the view and the driver's white body high at the right on its raised side.
  const std::vector<ts::GamePicturePixel> pictures = {{"a soldier's shield plate ahead", 420, 400, 235, 0x080810},
                                                      {"a grey body right of it", 420, 458, 268, 0xB0B0B0},
                                                      {"a body left of the robot", 420, 343, 270, 0x787878},
                                                      {"the sky", 420, 320, 150, 0xB8D8F0},
                                                      {"the grass", 420, 100, 420, 0x407828},
                                                      {"the robot's back", 420, 450, 315, 0x787878},
                                                      {"the shield plate later", 600, 400, 240, 0x080810},
                                                      {"the body right of it, turned to the light", 600, 458, 272, 0xF8F8F8},
                                                      {"the bike's white hull across the view", 1005, 250, 260, 0xF8F8F8},
                                                      {"its hull further along", 1005, 300, 250, 0xF8F8F8},
                                                      {"its driver high on its banked back", 1005, 520, 200, 0xF8F8F8},
                                                      {"the sky over the hull", 1005, 320, 100, 0xB8D8F0},
                                                      {"the robot's back before it", 1005, 400, 330, 0x787878}};
  std::vector<tsDiscChange> changes = {ts::YardGateFacingChange(240.0f)};
  // The row of soldiers east of the centre and the box pen's two soldiers, whom the road to the pen passes, stay out.
  changes = ts::JoinedChanges(changes, ts::YardCreaturesLeftOutChanges({10, 11, 12, 20, 1600, 1601}));
  changes = ts::JoinedChanges(changes, JetBikePenChanges(block));
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, JetBikePoolAdded, true);
  if (HasFatalFailure()) return;
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // The driver, placed as the bike's "Driver", is invited to seat 0 as the bike wakes; the future passenger,
  // promoted to the passenger's link at the bike's start, to seat 1. Each soldier answers its offer by taking the
  // seat: booked, mounted, riding.
  const std::size_t woke = Find(lines, "gmCreatureSystem: creature 1950 resumes");
  ASSERT_LT(woke, lines.size()) << outputs[0];
  const std::size_t driver = Find(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 invited", woke);
  ASSERT_LT(driver, lines.size()) << outputs[0];
  EXPECT_LT(Find(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 invited", woke), lines.size()) << outputs[0];
  EXPECT_LT(Find(lines, "gmCreatureMediumGrunt.mode 1951 jetbike", driver), lines.size()) << outputs[0];
  const std::size_t mounted = Find(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 mounted", driver);
  ASSERT_LT(mounted, lines.size()) << outputs[0];
  EXPECT_LT(Find(lines, "gmCreatureMediumGrunt.seat 1951 rides jet bike 1950", mounted), lines.size()) << outputs[0];
  const std::size_t both = Find(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 mounted", woke);
  ASSERT_LT(both, lines.size()) << outputs[0];
  // With both seats mounted it takes the drop; the robot within reach already, the passenger gets off at once and
  // fights, and the driver, with nobody left to fetch, goes for the robot.
  const std::size_t drop = Find(lines, "gmCreatureJetBike: 1950 goal 3", both);
  ASSERT_LT(drop, lines.size()) << outputs[0];
  EXPECT_LT(Find(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 dismounted", drop), lines.size()) << outputs[0];
  EXPECT_LT(Find(lines, "gmCreatureMediumGrunt.mode 1952 combat", drop), lines.size()) << outputs[0];
  const std::size_t attack = Find(lines, "gmCreatureJetBike: 1950 goal 1", drop);
  ASSERT_LT(attack, lines.size()) << outputs[0];
  // Its guns fire, both of them, and their shots strike.
  EXPECT_LT(Find(lines, "gmActorJetBike: gun 0 fires", attack), lines.size()) << outputs[0];
  EXPECT_LT(Find(lines, "gmActorJetBike: gun 1 fires", attack), lines.size()) << outputs[0];
  bool struck = false;
  for (std::size_t i = attack; i < lines.size(); ++i)
    struck = struck || (lines[i].find("MachineGunJetBike strikes") != std::string::npos);
  EXPECT_TRUE(struck) << outputs[0];
  // It drives with its driver aboard: the places it reports, a second apart, move and turn.
  std::vector<std::pair<float, float>> places;
  std::vector<float> headings;
  for (std::size_t i = attack; i < lines.size(); ++i) {
    float x = 0.0f, y = 0.0f, z = 0.0f, heading = 0.0f, bank = 0.0f;
    int seat0 = 0, seat1 = 0;
    if (std::sscanf(lines[i].c_str(), "gmActorJetBike: 1950 at (%f, %f, %f) heading %f bank %f riders %d %d", &x, &y,
                    &z, &heading, &bank, &seat0, &seat1) == 7 &&
        seat0 == 1951) {
      places.emplace_back(x, y);
      headings.push_back(heading);
      EXPECT_LE(std::fabs(bank), 1.1780972f + 1e-3f) << lines[i];
    }
  }
  ASSERT_GE(places.size(), 3u) << outputs[0];
  float travelled = 0.0f;
  for (std::size_t i = 1; i < places.size(); ++i)
    travelled += std::hypot(places[i].first - places[i - 1].first, places[i].second - places[i - 1].second);
  EXPECT_GT(travelled, 10.0f) << outputs[0];
  EXPECT_NE(headings.front(), headings.back()) << outputs[0];
}

}  // namespace yardJetBikeRunTest
