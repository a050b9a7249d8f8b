// The jet sniper's and the heavy soldier's bodies in the yard, played headless on copies of the yard with its pens.
// - The north-west pen's jet laser squad alone (tests/game/enemies/northwest_flyers.pad, as
//   GM_YardNorthwestFlyersRunTest.cpp plays it): the squad's leader (1810) sets off on its circle strafe with its
//   flight's sounds (the launch, the engine's loop) and fires on its strafing frames; the pictures show it high
//   over the pen strafing across.
// - Two jets ahead of the robot (tests/game/enemies/jets_ahead.tdb, jets_ahead.pad): the jet laser (1991) flies
//   off to fight, its flight to its point sounding the launch and the engine's loop, arriving, then strafing.
// - The north-west pen's sniper alone on its tower, waiting 97 from the robot, blind and deaf to it
//   (tests/game/enemies/fire_ahead.pad): it takes the robot's shots on its hit locations, each named ("Head"),
//   until it dies.
// - A heavy soldier on the north ramp (tests/game/enemies/heavy_ramp.tdb, ramp.pad): standing across the slope
//   its right foot's effector comes down and its left one up by the ramp's rise over its feet' spread, its hips
//   come down with the right foot and its left knee bends.
// Each pair of runs draws alike.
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

namespace yardJetAndHeavyBodiesRunTest {

constexpr int c_frames = 760;
constexpr const char* c_recordsLine = "// records\n";

int Count(const std::vector<std::string>& lines, const std::string& head) {
  int count = 0;
  for (const std::string& line : lines) count += line.rfind(head, 0) == 0 ? 1 : 0;
  return count;
}

// A block's records inserted into the yard copy's creature file before the first pickup's record.
tsDiscChange RecordsChange(const std::string& block) {
  const std::size_t split = block.find(c_recordsLine);
  if (split == std::string::npos) return {"Levels/Yard/creature.tdb", "(the block's records line)", ""};
  const std::string pickup = "\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n";
  return {"Levels/Yard/creature.tdb", pickup, block.substr(split + std::string(c_recordsLine).size()) + pickup};
}

TEST(YardJetAndHeavyBodies, TheJetLaserStrafesAcrossWithItsFlightsSoundsAndFires) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/northwest_flyers.pad");
  ASSERT_FALSE(script.empty());
  // Game frame 460: the squad's leader high over the pen, white, the sky to its left; 470: strafed on to its right
  // (to the left of the picture, as it faces the robot), the sky where it was.
  const std::vector<ts::GamePicturePixel> pictures = {{"the jet laser", 460, 146, 106, 0xF8F8F8},
                                                      {"the sky left of it", 460, 128, 106, 0xB8D8F0},
                                                      {"the jet laser strafed on", 470, 131, 111, 0xF8F8F8},
                                                      {"the sky where it was", 470, 146, 106, 0xB8D8F0}};
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, ts::YardJetLaserSquadAloneChanges(),
                  ts::YardJetLaserSquadPoolsLeftOut, true);
  if (HasFatalFailure()) return;
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // Its first strafe, to the right, with its flight's sounds (the launch as it sets off, the engine's loop from
  // its top speed), the strafe the mind tells, then its shots, one on its first strafing frame and more each cycle.
  const std::size_t strafe = ts::FindLine(lines, "gmFlyCircleStrafeAttack: 1810 strafes at 30.0 for ");
  ASSERT_LT(strafe, lines.size()) << outputs[0];
  EXPECT_NE(lines[strafe].find("sound JetSniper_Launch, engine JetSniper_Move"), std::string::npos) << lines[strafe];
  const std::size_t right = ts::FindLine(lines, "gmCreatureJetSniper: 1810 strafes right from (", strafe);
  EXPECT_LT(right, strafe + 4) << outputs[0];
  const std::size_t shot = ts::FindLine(lines, "gmFlyCircleStrafeAttack: 1810 fires at (", right);
  ASSERT_LT(shot, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmFlyCircleStrafeAttack: 1810 fires at (", shot + 1), lines.size()) << outputs[0];
}

// The two runs of jets_ahead.pad on the copy with the jets ahead (jets_ahead.tdb): what the first printed, in
// `output` (empty, with a failure, when the runs could not be made).
void RunJetsAhead(std::string& output) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/jets_ahead.pad");
  const std::string block = ts::CheckoutFile("tests/game/enemies/jets_ahead.tdb");
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(block.empty());
  // The row east of the centre, the grenade soldier and the north-west pen (but for its heavy soldiers' block,
  // which only its generator lets out) stay out.
  std::vector<tsDiscChange> changes =
      ts::YardCreaturesLeftOutChanges(ts::JoinedIds({10, 11, 12, 20}, ts::YardNorthWestPenIds()));
  changes = ts::JoinedChanges(changes, ts::YardHeavyPenLeftOutChanges());
  changes.push_back(RecordsChange(block));
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, {}, outputs, changes, ts::YardHeavyPoolLeftOut, true);
  if (testing::Test::HasFatalFailure()) return;
  output = outputs[0];
}

// The jet laser near the robot flies off to its fighting distance: its flight to the point with the launch sound
// and the engine's loop, then, as its start gate passes, its thruster against the way it goes (a unit thrust);
// then, at its braking point (this flight has no arrive sound), it strafes, sounding the same.
void ExpectTheNearLaserFliesOff(const std::vector<std::string>& lines, const std::string& output) {
  const std::size_t combat = ts::FindLine(lines, "gmCreatureJetSniper: 1991 mode combat");
  ASSERT_LT(combat, lines.size()) << output;
  const std::size_t flies = ts::FindLine(lines, "gmFlyToPosition: 1991 flies to (", combat);
  ASSERT_LT(flies, lines.size()) << output;
  EXPECT_NE(lines[flies].find("at 50.0, sound JetSniper_Launch, engine JetSniper_Move"), std::string::npos)
      << lines[flies];
  const std::size_t thrust = ts::FindLine(lines, "gmActorJetSniper: 1991 thruster ", flies);
  ASSERT_LT(thrust, flies + 8) << output;
  EXPECT_NE(lines[thrust].find("radius 1.00"), std::string::npos) << lines[thrust];
  const std::size_t arrives = ts::FindLine(lines, "gmFlyToPosition: 1991 arrives at (", thrust);
  ASSERT_LT(arrives, lines.size()) << output;
  EXPECT_NE(lines[arrives].find("sound none"), std::string::npos) << lines[arrives];
  const std::size_t strafe = ts::FindLine(lines, "gmFlyCircleStrafeAttack: 1991 strafes at 30.0 for ", arrives);
  ASSERT_LT(strafe, lines.size()) << output;
  EXPECT_NE(lines[strafe].find("engine JetSniper_Move"), std::string::npos) << lines[strafe];
}

TEST(YardJetAndHeavyBodies, AJetLaserFliesOffSoundingItsFlight) {
  std::string output;
  RunJetsAhead(output);
  if (HasFatalFailure()) return;
  ExpectTheNearLaserFliesOff(ts::OutputLines(output), output);
}

// The robot's shots on a jet that waits in its place: the north-west pen's sniper alone on its tower, 97 from the
// robot (beyond the 90 within which it relocates) and blind and deaf to it (ts::YardSniperAloneChanges), so that,
// hit, it knows of the robot but never sights it, never fires and never takes off; the robot, facing it, holds R1
// (tests/game/enemies/fire_ahead.pad). Each of the robot's shots lands on its named head, for 6, each taking its
// 6 off its health, until it dies there.
TEST(YardJetAndHeavyBodies, TheRobotsShotsLandOnAWaitingJetsNamedParts) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/fire_ahead.pad");
  ASSERT_FALSE(script.empty());
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames + 200, {}, outputs, ts::YardSniperAloneChanges(true),
                  ts::YardJetLaserSquadPoolsLeftOut, true);
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // The waiting one never leaves its perch nor fires; each of the robot's shots lands on its named head, for 6,
  // taking 6 off its health (80), until it dies there.
  EXPECT_EQ(ts::FindLine(lines, "gmAIGoal_JetSniperSniping: 1820 launches"), lines.size()) << outputs[0];
  EXPECT_EQ(ts::FindLine(lines, "gmWeaponBase2: SniperJS Fire"), lines.size()) << outputs[0];
  const std::string struck = "gmCreatureJetSniper: 1820 struck on its \"Head\" for 6.00 at (-39.9";
  const std::size_t first = ts::FindLine(lines, struck);
  ASSERT_LT(first, lines.size()) << outputs[0];
  EXPECT_EQ(Count(lines, struck), 14);
  EXPECT_EQ(Count(lines, "gmCreatureJetSniper: 1820 struck on its "), Count(lines, struck));
  float health = 80.0f;
  int hits = 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    float left = 0.0f;
    unsigned id = 0;
    unsigned long long type = 0;
    if (std::sscanf(lines[i].c_str(), "gmWeaponDirectCollisionHandler: creature %u of type 0x%llx struck, health %f", &id,
                    &type, &left) != 3 ||
        type != 0x40000)
      continue;
    ++hits;
    EXPECT_FLOAT_EQ(left, std::max(health - 6.0f, 0.0f)) << lines[i];
    health = left;
  }
  EXPECT_EQ(hits, 14);
  EXPECT_EQ(health, 0.0f);
  EXPECT_LT(ts::FindLine(lines, "gmShadelingDeath: 1820 dies in state ", first), lines.size()) << outputs[0];
}

TEST(YardJetAndHeavyBodies, AHeavySoldierAcrossTheRampLowersItsHipsAndBendsItsUphillKnee) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/ramp.pad");
  const std::string block = ts::CheckoutFile("tests/game/enemies/heavy_ramp.tdb");
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(block.empty());
  std::vector<tsDiscChange> changes = {ts::YardGateFacingChange(90.0f)};
  changes = ts::JoinedChanges(changes,
                              ts::YardCreaturesLeftOutChanges(ts::JoinedIds({10, 11, 12, 20}, ts::YardNorthWestPenIds())));
  changes.push_back(RecordsChange(block));
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, {}, outputs, changes, nullptr, true);
  if (HasFatalFailure()) return;

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  const std::size_t woke = ts::FindLine(lines, "gmCreatureSystem: creature 1995 resumes");
  ASSERT_LT(woke, lines.size()) << outputs[0];
  const std::size_t legs = ts::FindLine(lines, "gmActorHeavyGrunt: 1995 legs at (0.00, 26.50, ", woke);
  ASSERT_LT(legs, lines.size()) << outputs[0];
  float x = 0, y = 0, z = 0, right = 0, left = 0, hips = 0, rightKnee = 0, leftKnee = 0;
  ASSERT_EQ(std::sscanf(lines[legs].c_str(),
                        "gmActorHeavyGrunt: 1995 legs at (%f, %f, %f): right %f left %f, hips down %f, knees %f %f", &x,
                        &y, &z, &right, &left, &hips, &rightKnee, &leftKnee),
            8)
      << lines[legs];
  // The ramp rises 3 over 8: each foot, 0.22 beside the body's middle, is the ramp's normal's share of that
  // spread above or below the middle.
  const float slope = 0.22f * std::sin(std::atan(3.0f / 8.0f));
  EXPECT_NEAR(right, slope, 0.002f);
  EXPECT_NEAR(left, -slope, 0.002f);
  EXPECT_NEAR(hips, right, 0.001f);
  EXPECT_NEAR(rightKnee, 0.0f, 0.1f) << "the downhill leg straight";
  EXPECT_GT(leftKnee, 40.0f) << "the uphill knee bent";
  EXPECT_GT(z, 0.5f) << "standing on the ramp";
}

}  // namespace yardJetAndHeavyBodiesRunTest
