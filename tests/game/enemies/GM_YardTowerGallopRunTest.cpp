// The wall pen's galloping guerrilla (1901) moved to the yard's north-west ground, played headless on a copy of
// the yard without its other pens, the wall pen's other creatures (with their models and pools) and the row of
// soldiers, with the pad script tests/game/enemies/tower_gallop.pad. The copy moves the warp gate so that the
// robot arrives at (-20, 23) facing west, and puts the guerrilla at (-58, 23) facing it, its way passing the
// south face of the north-west tower (8 high; the wall pen's wall, 4 high, lies below the reach of a leap's
// probe, 6 up). The run shows the guerrilla, in combat, galloping at the robot, leaping onto the tower's face
// on its left as it passes, off it again ahead on its way, galloping on, throwing a grenade and riding the
// robot. The pictures show it galloping on the ground, then up on the tower's face. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace yardTowerGallopRunTest {

constexpr int c_frames = 340;

TEST(YardTowerGallop, TheGuerrillaGallopsLeapsOntoTheTowersFaceOffItAheadAndGallopsOnToTheRobot) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/tower_gallop.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {
      // Galloping on the ground before the robot, the sky where it will hang on the tower's face (the tower's
      // west edge against the sky, 6 up)...
      {"the galloping guerrilla", 50, 325, 235, 0xF8F8F8},
      {"the sky beside the tower", 50, 380, 100, 0xB8D8F0},
      // ...then up there, off the ground.
      {"the guerrilla on the tower's face", 64, 380, 100, 0xF8F8F8},
      {"the ground where it galloped", 64, 325, 235, 0xB0D0E0},
      {"the tower's face", 64, 470, 100, 0xB8A898}};
  std::vector<tsDiscChange> changes = {
      {"Levels/Yard/creature.tdb", "\t\tNotDefault -14 0 0\n\t\tNotDefault 1 0 0 0\n",
       "\t\tNotDefault -6 23 0\n\t\tNotDefault 0 0 0 1\n"},
      {"Levels/Yard/creature.tdb", "\t\tNotDefault 5 -33 0\n\t\tNotDefault 0.7071068 0 0 0.7071068\n",
       "\t\tNotDefault -58 23 0\n\t\tNotDefault 1 0 0 0\n"}};
  changes = ts::JoinedChanges(
      changes, ts::YardCreaturesLeftOutChanges(ts::JoinedIds(ts::YardAllButTheWallPenGuerrillasIds(), {1900})));
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, ts::YardWallPenPoolsButTheGuerrillasLeftOut,
                  false, true);
  if (HasFatalFailure()) return;
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // In combat at once, it takes the approach and gallops east along y 23.
  const std::size_t alert =
      ts::FindLine(lines, "gmCreatureGuerrilla: 1901 alert at (-58.00, 23.00, 0.00), the robot at (-20.00, 23.00)");
  ASSERT_LT(alert, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureGuerrilla: 1901 goal 23 -> 12"), alert);
  // Abreast of the tower, on a tenth frame, 8 short of its south face's east part: onto the face on its left
  // (y 26), 6 up, 8 along its way; then off it to the left, landing 7 further on towards the robot.
  const std::size_t onto = ts::FindLine(
      lines, "gmCreatureGuerrilla: 1901 leaps (1) from (-47.40, 23.00, 0.00) to (-39.40, 26.00, 6.00)", alert);
  ASSERT_LT(onto, lines.size()) << outputs[0];
  const std::size_t off = ts::FindLine(
      lines, "gmCreatureGuerrilla: 1901 leaps (3) from (-39.40, 26.00, 6.00) to (-32.94, 23.00, 0.00)", onto);
  ASSERT_LT(off, lines.size()) << outputs[0];
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureGuerrilla: 1901 leaps (", off + 1), lines.size()) << "one leap sequence";
  // It runs on from the landing: in melee reach of the robot it takes the melee goal, throws from further on
  // and climbs onto the robot.
  const std::size_t melee = ts::FindLine(lines, "gmCreatureGuerrilla: 1901 goal 12 -> 5", off);
  ASSERT_LT(melee, lines.size()) << outputs[0];
  const std::size_t thrown = ts::FindLine(lines, "gmCreatureGuerrilla: 1901 grenade 1 from (-26.", melee);
  EXPECT_LT(thrown, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureGuerrilla: 1901 mode 0x20 -> 0x100020", melee), lines.size());
}

}  // namespace yardTowerGallopRunTest
