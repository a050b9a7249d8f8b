// The jet sniper's sniping, played headless on copies of the yard with its pens (tests/game/enemies/sniper.pad).
// The copy keeps the north-west pen's sniper (1820) alone on its snipe node atop the tower, awake with the robot
// arriving 97 from it, facing it (ts::YardSniperAloneChanges): farther than the 90 within which the sniper takes
// off to relocate, nearer than its rifle's reach. The run shows the sniper scanning, then sniping from its perch:
// its beam sweeps onto the robot and stays on it, it fires, its shot strikes the robot, whose health falls by the
// rifle's 30, and it never launches. The pictures show the beam running from the tower's top down across the
// grass to the robot, then held on the camera's line, a red glare at the tower's top. Two runs draw alike.
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace yardSniperRunTest {

constexpr int c_frames = 520;

TEST(YardSniper, TheSniperOnItsTowerSightsTheRobotWithItsBeamAndShootsItForItsRiflesDamage) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/sniper.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {
      // Before its beam finds the robot it sweeps off to the left: the tower's lit face below the sniper and the
      // grass towards the robot show.
      {"the tower's face below the sniper", 30, 335, 200, 0x908078},
      {"the grass towards the robot", 30, 345, 240, 0x306018},
      // The beam on the robot: pale over the tower's face below the sniper, orange across the grass to the robot.
      {"the beam over the tower's face", 300, 335, 200, 0xF8C8C0},
      {"the beam across the grass", 300, 345, 240, 0xC89848},
      {"the grass beside the beam", 300, 300, 240, 0x407828},
      // Held on the robot, the beam runs along the camera's line: a red glare at the tower's top.
      {"the beam's glare at the tower's top", 400, 340, 215, 0xF82828},
      {"the glare over the tower's face", 400, 335, 200, 0xE83838}};
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, ts::YardSniperAloneChanges(), ts::YardJetLaserSquadPoolsLeftOut,
                  true);
  if (HasFatalFailure()) return;
  ts::KeepYardRun(runs[0], outputs[0]);
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  const std::size_t arrives = ts::FindLine(lines, "gmMorphonCreature: arrives through warp gate 0 at (50.00, -8.00, 0.00)");
  ASSERT_LT(arrives, lines.size()) << outputs[0];
  // Scanning from its node, then sniping, its beam coming onto the robot where it stands.
  const std::size_t scanning = ts::FindLine(lines, "gmCreatureJetSniper: 1820 mode scanning", arrives);
  ASSERT_LT(scanning, lines.size()) << outputs[0];
  const std::size_t sniping = ts::FindLine(lines, "gmCreatureJetSniper: 1820 mode sniping", scanning);
  ASSERT_LT(sniping, lines.size()) << outputs[0];
  const std::size_t beam = ts::FindLine(lines, "gmCreatureJetSniper: 1820 beam on the robot at (50.00, -8.00, 0.00)", sniping);
  ASSERT_LT(beam, lines.size()) << outputs[0];
  // The beam held on the robot, the rifle fires; its shot strikes the robot where it stands, and the robot's
  // health falls by the rifle's damage (30, the sniper rifle's weapon type 39), the beam still on it.
  const std::size_t fires = ts::FindLine(lines, "gmWeaponBase2: SniperJS Fire", beam);
  ASSERT_LT(fires, lines.size()) << outputs[0];
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureJetSniper: 1820 beam off the robot", beam),
            ts::FindLine(lines, "gmCreatureJetSniper: 1820 beam off the robot", fires))
      << "the beam stays on the robot until the rifle fires";
  const std::size_t strikes = ts::FindLine(lines, "gmSniperRifleProjectile: SniperJS strikes an object at (", fires);
  ASSERT_LT(strikes, lines.size()) << outputs[0];
  float x = 0.0f, y = 0.0f, z = 0.0f;
  ASSERT_EQ(std::sscanf(lines[strikes].c_str(), "gmSniperRifleProjectile: SniperJS strikes an object at (%f, %f, %f)", &x,
                        &y, &z),
            3)
      << lines[strikes];
  EXPECT_LT(std::hypot(x - 50.0f, y + 8.0f), 1.0f) << lines[strikes];
  ASSERT_LT(strikes + 1, lines.size());
  float amount = 0.0f, health = 0.0f, full = 0.0f;
  unsigned hitType = 0;
  int weapon = 0;
  ASSERT_EQ(std::sscanf(lines[strikes + 1].c_str(),
                        "gmMorphonCreature: takes %f (hit type 0x%x, weapon type %d); health %f of %f", &amount,
                        &hitType, &weapon, &health, &full),
            5)
      << lines[strikes + 1];
  EXPECT_EQ(weapon, 39);
  EXPECT_FLOAT_EQ(amount, 30.0f);
  EXPECT_FLOAT_EQ(health, full - 30.0f) << "the robot's first hurt";
  // The robot stays beyond 90: the sniper never takes off from its perch.
  EXPECT_EQ(ts::FindLine(lines, "gmAIGoal_JetSniperSniping: 1820 launches"), lines.size()) << outputs[0];
}

}  // namespace yardSniperRunTest
