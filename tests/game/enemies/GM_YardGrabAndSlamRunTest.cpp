// A guerrilla's grab-and-slam in the running game, headless on a copy of the yard without its other pens and the
// row of soldiers, with one guerrilla (1901) lying in wait stealthed on the north face of the south wall, the
// guerrilla's model and actor pool, and the pad script tests/game/enemies/grab_and_slam.pad. The copy turns the
// warp gate so that the robot arrives at the centre facing the wall. The robot walks south, far enough from the
// gate behind it that the gate closes; its shot wakes the guerrilla, which springs down before it, climbs onto it
// and rides it, punching. The robot steps up and strikes it twice with its melee (blows of hit type 0x4, the second
// after the first has ended); with the gate no longer in use, the guerrilla's next move on the robot is the
// grab-and-slam: the robot goes limp in its ragdoll, is lifted, thrown down and takes the slam's melee damage
// once, and gets up afterwards. The picture shows the guerrilla before the robot as it takes hold. Two runs
// draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace yardGrabAndSlamRunTest {

constexpr int c_frames = 1100;

// The guerrilla's type entry for the yard file's dictionary and its record, on patrol before the wall's east half.
constexpr const char* c_dictionary =
    "\t~CreatureGuerrilla\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n\t\t\"StartStealthed\"\n"
    "\t\t\"StartStealthRadius\"\n\t}\n";
constexpr const char* c_record =
    "\t~CreatureGuerrilla\n\t{\n\t\tObjectId:       1901\n\t\tNotDefault 0 -36.5 0\n"
    "\t\tNotDefault 0.7071068 0 0 -0.7071068\n\t\tNotDefault true\n\t\tNotDefault true\n\t\tNotDefault 15\n\t}\n";

std::size_t Count(const std::vector<std::string>& lines, const std::string& head, std::size_t from, std::size_t to) {
  std::size_t n = 0;
  for (std::size_t i = from; i < to && i < lines.size(); ++i) n += lines[i].rfind(head, 0) == 0 ? 1 : 0;
  return n;
}

// The guerrilla's dictionary entry joins the yard file's dictionary, its record goes before the pickups' records.
std::vector<tsDiscChange> GuerrillaChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string instances = "}\n~Instances\n";
  const std::string pickups = "\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n";
  return {{file, instances, std::string(c_dictionary) + instances}, {file, pickups, std::string(c_record) + pickups}};
}

// The guerrilla's model and actor pool join both blocks of the copy's animation data (its text form; the binary
// form leaves the archive so that the game reads the text): "" when done.
std::string GuerrillaPoolAdded(const tsTempDataRoot& folder) {
  const std::string archive = folder.Folder() + "/GMD/gmd.zip";
  const std::string member = "Levels/Yard/AnimConfig.gtxt";
  const std::string stage = folder.Folder() + "/guerrilla";
  std::filesystem::create_directories(stage + "/Levels/Yard");
  if (std::system(("unzip -p '" + archive + "' '" + member + "' > '" + stage + "/" + member + "'").c_str()) != 0)
    return "no " + member;
  std::string text;
  {
    std::ifstream in(stage + "/" + member, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  int added = 0;
  for (const auto& [after, line] : {std::pair<std::string, std::string>{"\t\t\tJetSniper.zip\n", "\t\t\tGuerrilla.zip\n"},
                                    {"\t\t\tgmActorJetSniper\n", "\t\t\tgmActorGuerrilla\n"}}) {
    for (std::size_t at = text.find(after); at != std::string::npos; at = text.find(after, at + after.size() + line.size())) {
      text.insert(at + after.size(), line);
      ++added;
    }
  }
  if (added != 4) return member + ": " + std::to_string(added) + " lines added, not 4";
  std::ofstream(stage + "/" + member, std::ios::binary) << text;
  if (std::system(("cd '" + stage + "' && zip -q '" + archive + "' '" + member + "'").c_str()) != 0)
    return "cannot add " + member;
  std::system(("zip -q -d '" + archive + "' Levels/Yard/AnimConfig.gbin >/dev/null 2>&1").c_str());
  return "";
}

TEST(YardGrabAndSlam, TwoMeleeBlowsOnTheRidingGuerrillaMakeItsNextMoveTheGrabAndSlam) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/grab_and_slam.pad");
  ASSERT_FALSE(script.empty());
  // Game frame 305, as the guerrilla takes hold: its grey figure close before the robot, under the target ring,
  // against the wall's face, the robot's back at the bottom.
  const std::vector<ts::GamePicturePixel> pictures = {{"the guerrilla's body before the robot", 305, 345, 270, 0x787878},
                                                      {"its head under the target ring", 305, 330, 232, 0x787878},
                                                      {"the wall left of it", 305, 300, 250, 0x685858},
                                                      {"the wall right of it", 305, 370, 240, 0x685858},
                                                      {"the grass before it", 305, 280, 280, 0x407820},
                                                      {"the robot's back", 305, 400, 320, 0x787878},
                                                      {"the sky", 305, 320, 100, 0xB8D8F0}};
  std::vector<tsDiscChange> changes = {ts::YardGateFacingChange(270.0f)};
  changes = ts::JoinedChanges(changes, ts::YardCreaturesLeftOutChanges({10, 11, 12, 20}));
  changes = ts::JoinedChanges(changes, GuerrillaChanges());
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, GuerrillaPoolAdded);
  if (HasFatalFailure()) return;
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // Struck on its wall, it springs down before the robot, goes to fight and climbs on (0x100020).
  const std::size_t spring = ts::FindLine(lines, "gmCreatureGuerrilla: 1901 springs (6) from (0.00, -38.00, 1.00) to (");
  ASSERT_LT(spring, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmGuerrillaSpring: 1901 leaps (6) to ("), spring) << "its spring's own line";
  const std::size_t rides = ts::FindLine(lines, "gmCreatureGuerrilla: 1901 mode 0x20 -> 0x100020", spring);
  ASSERT_LT(rides, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmPunchCommand: 1901 strikes at ", rides), lines.size()) << "it punches as it rides";
  // The robot's melee blows land on the rider, each counted as a hit taken riding.
  const std::size_t first = ts::FindLine(lines, "gmCreatureGuerrilla: 1901 struck riding (hit type 0x4), 1 hits", rides);
  ASSERT_LT(first, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmGuerrillaMeleeUp: 1901 leaps from (", rides), first) << "it leaps up onto it";
  EXPECT_LT(ts::FindLine(lines, "gmMeleeAreaDamageCollisionHandler: melee 0 blow 0 of 20.00 (hit type 4) on creature type 0x80000",
                 rides),
            first);
  const std::size_t second = ts::FindLine(lines, "gmCreatureGuerrilla: 1901 struck riding (hit type 0x4), 2 hits", first);
  ASSERT_LT(second, lines.size()) << outputs[0];
  // Its next move is the grab-and-slam, once: the gate the robot came through is closing, no longer in use.
  const std::size_t grab = ts::FindLine(lines, "gmCreatureGuerrilla: 1901 grabs and slams its opponent", second);
  ASSERT_LT(grab, lines.size()) << outputs[0];
  EXPECT_EQ(Count(lines, "gmCreatureGuerrilla: 1901 grabs and slams its opponent", 0, lines.size()), 1u);
  EXPECT_LT(ts::FindLine(lines, "gmCreatureWarpGate: gate 0 goes from state 6 to 7"), grab);
  EXPECT_EQ(Count(lines, "gmCreatureGuerrilla: 1901 mode 0x100020 -> ", rides, grab), 0u) << "it rode throughout";
  // The grab takes the robot: limp in its ragdoll (movement state 10), held and thrown, and the slam's melee
  // damage (hit type 0x4000, no weapon) lands on it once.
  const std::size_t held = ts::FindLine(lines, "gmMeleeGrabAndSlamCommand: 1901 grabs ", grab);
  ASSERT_LT(held, lines.size()) << outputs[0];
  EXPECT_EQ(ts::FindLine(lines, "gmMorphonActor: movement state ", held),
            ts::FindLine(lines, "gmMorphonActor: movement state 10 -> ", held))
      << "limp from the grab on, until it gets up";
  const std::size_t slam = ts::FindLine(lines, "gmMeleeGrabAndSlamCommand: 1901 slams ", held);
  ASSERT_LT(slam, lines.size()) << outputs[0];
  EXPECT_EQ(ts::FindLine(lines, "gmMeleeGrabAndSlamCommand: 1901 lets go"), lines.size());
  const std::size_t slammed = ts::FindLine(lines, "gmMorphonCreature: takes ", slam);
  ASSERT_LT(slammed, lines.size()) << outputs[0];
  EXPECT_NE(lines[slammed].find("(hit type 0x4000, weapon type -1)"), std::string::npos) << lines[slammed];
  EXPECT_EQ(Count(lines, "gmMeleeGrabAndSlamCommand: 1901 slams ", 0, lines.size()), 1u);
  EXPECT_LT(slammed, ts::FindLine(lines, "gmMorphonActor: movement state 10 -> ", held)) << "slammed while limp";
}

}  // namespace yardGrabAndSlamRunTest
