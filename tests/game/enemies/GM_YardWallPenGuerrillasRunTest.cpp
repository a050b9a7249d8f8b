// The wall pen's guerrillas (1900, 1901), played headless on a copy of the yard without its other pens, the wall
// pen's other creatures (with their models and pools) and the row of soldiers, with the pen's pad script
// (tests/game/enemies/wallpen_guerrillas.pad). The copy turns the warp gate so that the robot arrives at the
// centre facing the south wall. The run shows, in
// order: guerrilla 1901 seeing the robot at once, galloping at it, throwing its two grenades on the way (one from
// each hand, together) and riding it with its blows; guerrilla 1900, stealthed on the wall, springing off it
// once struck, then waiting in the ring round the robot (1901 holds the melee slot) and throwing from there, its
// blasts reaching the robot. The pictures show the galloping guerrilla and the stealthed one's shimmer on the
// wall, the first riding the robot, and the wall bare once the other has sprung. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace yardWallPenGuerrillasRunTest {

constexpr int c_frames = 1000;

TEST(YardWallPenGuerrillas, OneGallopsInThrowsAndRidesTheRobotTheOtherSpringsOffTheWallAndThrowsFromTheRing) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/wallpen_guerrillas.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {
      // Guerrilla 1901 galloping at the robot before the wall's left half, the wall's face either side of it;
      // guerrilla 1900 clinging stealthed to the wall's right half, where the face shimmers darker than the
      // bare face.
      {"the galloping guerrilla", 50, 240, 230, 0x787878},
      {"the wall beside the galloping guerrilla", 50, 225, 230, 0x685858},
      {"the stealthed guerrilla on the wall", 50, 400, 190, 0x584850},
      {"the bare wall", 50, 250, 190, 0x685858},
      // Sprung off, it has left the wall. Picture 300: guerrilla 1901 rides the robot, its body filling the
      // view's right half; to the left the face glows in the haze of the first throw's blasts. Picture 330:
      // 1901 is off the view's right half again, and the wall's right half, where 1900 clung, is the bare face's
      // colour (in the haze) all along.
      {"guerrilla 1901 riding the robot", 300, 400, 190, 0x787878},
      {"the bare wall after the spring", 300, 250, 190, 0x785848},
      {"the wall where the guerrilla clung", 330, 460, 185, 0x685850},
      {"the wall beside where it clung", 330, 540, 200, 0x685850}};
  std::vector<tsDiscChange> changes = {ts::YardGateFacingChange(270.0f)};
  changes = ts::JoinedChanges(changes, ts::YardCreaturesLeftOutChanges(ts::YardAllButTheWallPenGuerrillasIds()));
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, ts::YardWallPenPoolsButTheGuerrillasLeftOut,
                  false, true);
  if (HasFatalFailure()) return;
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // 1901 sees the robot at once: in combat it takes the melee slot and the approach, throws a grenade on the
  // way, closes in (the melee goal), climbs on and rides (0x100020), and its blows land on the robot.
  const std::size_t alert = ts::FindLine(lines, "gmCreatureGuerrilla: 1901 alert at (5.00, -33.00, 0.00)");
  ASSERT_LT(alert, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureGuerrilla: 1901 goal 23 -> 12"), alert);
  // Its throw sends two grenades together, one from each hand.
  const std::size_t both = ts::FindLine(lines, "gmGrenadeThrow: 1901 throws from both hands at (", alert);
  ASSERT_LT(both, lines.size()) << outputs[0];
  const std::size_t fire = ts::FindLine(lines, "gmWeaponBase2: GrenadeGuerrilla Fire", alert);
  ASSERT_LT(fire, both);
  EXPECT_LT(ts::FindLine(lines, "gmWeaponBase2: GrenadeGuerrilla Fire", fire + 1), both);
  const std::size_t thrown = ts::FindLine(lines, "gmCreatureGuerrilla: 1901 grenade 1 from (", both);
  ASSERT_LT(thrown, lines.size()) << outputs[0];
  const std::size_t melee = ts::FindLine(lines, "gmCreatureGuerrilla: 1901 goal 12 -> 5", thrown);
  ASSERT_LT(melee, lines.size()) << outputs[0];
  const std::size_t rides = ts::FindLine(lines, "gmCreatureGuerrilla: 1901 mode 0x20 -> 0x100020", melee - 1);
  ASSERT_LT(rides, lines.size()) << outputs[0];
  const std::size_t blow = ts::FindLine(lines, "gmPunchCommand: 1901 strikes at ", rides);
  ASSERT_LT(blow, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmMorphonCreature: takes 8.00 (hit type 0x2, weapon type 6)", rides), lines.size());
  // 1900 lies in wait on the wall, unmoved while the robot walks up; struck there, it springs off towards
  // the robot (the right leap off the wall), and only then goes to fight: the melee slot held, it waits in
  // the ring and throws from it, and its grenade's blast reaches the robot.
  EXPECT_LT(ts::FindLine(lines, "gmCreatureGuerrilla: 1900 goal 23 -> 6"), lines.size()) << outputs[0];
  const std::size_t spring =
      ts::FindLine(lines, "gmCreatureGuerrilla: 1900 springs (6) from (-4.00, -38.00, 1.00) to (");
  ASSERT_LT(spring, lines.size()) << outputs[0];
  const std::size_t wakes = ts::FindLine(lines, "gmCreatureGuerrilla: 1900 alert at (", spring);
  ASSERT_LT(wakes, lines.size()) << outputs[0];
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureGuerrilla: 1900 goal 6 -> 7", spring), wakes - 1) << "the flanking wait";
  const std::size_t ring = ts::FindLine(lines, "gmCreatureGuerrilla: 1900 grenade 1 from (", wakes);
  ASSERT_LT(ring, lines.size()) << outputs[0];
  std::size_t blast = ts::FindLine(lines, "gmMorphonCreature: takes ", ring);
  while (blast < lines.size() && lines[blast].find("(hit type 0x100, weapon type 43)") == std::string::npos)
    blast = ts::FindLine(lines, "gmMorphonCreature: takes ", blast + 1);
  EXPECT_LT(blast, lines.size()) << "the blast at the robot\n" << outputs[0];
}

}  // namespace yardWallPenGuerrillasRunTest
