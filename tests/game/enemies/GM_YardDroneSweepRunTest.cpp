// The sentry drone's patrol sweep, frame by frame, played headless on a copy of the yard with the wall pen alone
// (tests/game/enemies/drone_sweep.pad). The copy leaves out the row of soldiers, the grenade soldier and the wall
// pen's guerrillas, jet bike, turret, gunner and artillery soldier; it puts the pen's drone (2020) at the foot of
// the east hill (20, -36), placed 1 above the ground (so that it starts 5 above it), facing east, on a beat of two
// linked patrol nodes (hint 10): one on the flat ground at the hill's foot (24, -36) and one on the hill's flank
// near its top (42, -36, 3.5), the ground rising 4 over 16 eastward between them. The robot arrives north of the hill at (35, 30) facing south, 66 from the beat:
// beyond the drone's sight (60) and its sense of it (30). The drone's flight prints its place, its height above
// the ground under it and its heading every frame it moves.
// The run shows the drone flying its beat out and back and out again while the robot stands (its searches, which
// cannot start from its height 5 above the ground, starting from the ground under it): from its post it sinks
// towards 4.6 a twelfth of the way a frame, 0.4 / 12 the first, into the band; it comes to rest at
// the nodes in turn and never strays from the line between them; over the flat ground it keeps to the band 3.4
// to 4.6 above the ground (0.85 and 1.15 times its 4); climbing the flank it rises with the ground, never lower
// than 2.7 above it nor higher than 4.6; coming back down it holds its height over the falling ground instead of
// diving after it (rising above the band); it turns at the beat's ends at most pi a second. Then the robot walks
// south: the drone, turning at the hill's top, sees it and is alarmed, takes the cover of the south-west pen's
// boxes once (its search starting from the ground under it, not from its height over the flank) and strafes
// there, coming to rest in the band above the ground. The pictures show the drone, a grey body against the sky,
// flying low over the hill's dark flank with sky between. Two runs draw alike. With ROBOTS_KEEP_RUN naming a
// folder the first run's output and pictures are kept there.
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace yardDroneSweepRunTest {

constexpr int c_frames = 1260;
constexpr float c_pi = 3.14159265f;
// The drone's beat: its post and its two nodes.
constexpr float c_postX = 20.0f, c_footX = 24.0f, c_flankX = 42.0f, c_beatY = -36.0f;

// The copy's changes (see the file's comment).
std::vector<tsDiscChange> DroneOnTheHillChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  std::vector<tsDiscChange> changes = {ts::YardGateArrivalChange(35.0f, 30.0f, -90.0f)};
  const std::string drone = "\t\tObjectId:       2020\n";
  changes.push_back({file, drone + "\t\tNotDefault -6 -50 0\n\t\tNotDefault 0.7071068 0 0 -0.7071068\n",
                     drone + "\t\tNotDefault 20 -36 1\n\t\tNotDefault 1 0 0 0\n"});
  const std::string generator = "\t~CreatureGenerator\n\t{\n\t\tObjectId:       2030\n";
  changes.push_back({file, generator,
                     "\t~CommandNode\n\t{\n\t\tObjectId:       2021\n\t\tNotDefault 24 -36 0\n\t\tDefault\n\t\tNotDefault 10\n"
                     "\t\tNotDefault 1 2022\n\t}\n"
                     "\t~CommandNode\n\t{\n\t\tObjectId:       2022\n\t\tNotDefault 42 -36 3.5\n\t\tDefault\n\t\tNotDefault 10\n"
                     "\t\tNotDefault 1 2021\n\t}\n" +
                         generator});
  return ts::JoinedChanges(changes, ts::YardCreaturesLeftOutChanges(ts::JoinedIds(
                                        ts::JoinedIds({10, 11, 12, 20, 2000, 2001, 2010}, ts::YardWallPenGuerrillaIds()),
                                        ts::YardWallPenJetBikeIds())));
}

// One frame of the drone's flight, read from its line.
struct Sample {
  std::size_t line;
  bool strafes;
  float x, y, z, height, heading;
  float Ground() const { return z - height; }
};

std::vector<Sample> Flight(const std::vector<std::string>& lines) {
  std::vector<Sample> samples;
  const std::string head = "gmCommand_FlyToPositionStayingCloseToGround2: 2020 ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(head, 0) != 0) continue;
    char how[16] = {};
    Sample s{i, false, 0, 0, 0, 0, 0};
    float speed = 0.0f;
    if (std::sscanf(lines[i].c_str() + head.size(), "%15s at (%f, %f, %f), %f above the ground, heading %f, speed %f", how,
                    &s.x, &s.y, &s.z, &s.height, &s.heading, &speed) != 7)
      continue;
    s.strafes = std::string(how) == "strafes";
    samples.push_back(s);
  }
  return samples;
}

float AngleBetween(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 2.0f * c_pi);
  return d > c_pi ? 2.0f * c_pi - d : d;
}

TEST(YardDroneSweep, TheDroneHugsTheHillAcrossItsBeatTurnsAtItsEndsThenRetreatsFromTheRobot) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/drone_sweep.pad");
  ASSERT_FALSE(script.empty());
  const std::uint32_t drone = 0x787878, sky = 0xB8D8F0;
  const std::vector<ts::GamePicturePixel> pictures = {
      // Climbing the flank at its middle, right of the robot's view line: its body, sky below it, the flank.
      {"the drone climbing", 120, 348, 192, drone},
      {"the sky between it and the flank", 120, 348, 210, sky},
      {"the hill's flank below it", 120, 348, 225, 0x203010},
      // Coming back down from the flank's top, left of the line, held high over the falling ground.
      {"the drone coming down", 400, 281, 172, drone},
      {"the sky between it and the flank", 400, 281, 192, sky},
      {"the hill's flank below it", 400, 281, 210, 0x183010},
      // At rest over the node near the flank's top.
      {"the drone at the flank's top", 550, 272, 177, drone},
      {"the sky above it", 550, 272, 160, sky},
      {"the sky between it and the flank", 550, 272, 192, sky},
      {"the hill's flank below it", 550, 272, 210, 0x183010}};
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, DroneOnTheHillChanges(), ts::YardGuerrillaAndJetBikePoolsLeftOut,
                  false, true);
  if (!outputs.empty()) ts::KeepYardRun(runs[0], outputs[0]);
  if (HasFatalFailure()) return;
  ts::ExpectGamePicturePixels(runs[0], pictures);
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);

  // The robot walks only from pad frame 300: the drone is alarmed after that, once.
  const std::size_t walks = ts::FindLine(lines, "Frame 300: port 0: \"AnalogL Up\" down");
  ASSERT_LT(walks, lines.size()) << outputs[0];
  const std::size_t alarm = ts::FindLine(lines, "gmCreatureSentryDrone: 2020 alarmed (");
  ASSERT_LT(alarm, lines.size()) << outputs[0];
  EXPECT_GT(alarm, walks) << "not alarmed while the robot stands 66 away";
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureSentryDrone: 2020 alarmed (", alarm + 1), lines.size()) << "alarmed once";

  // Its patrol before the alarm: it comes to rest at its nodes in turn, foot, flank, foot, flank (a whole sweep
  // out and back, and out again).
  const std::string rest = "gmCommand_FlyToPositionStayingCloseToGround2: 2020 comes to rest at (";
  std::vector<float> restsX;
  for (std::size_t i = ts::FindLine(lines, rest); i < alarm; i = ts::FindLine(lines, rest, i + 1)) {
    float x = 0.0f, y = 0.0f;
    ASSERT_EQ(std::sscanf(lines[i].c_str() + rest.size(), "%f, %f", &x, &y), 2) << lines[i];
    EXPECT_NEAR(y, c_beatY, 0.1f) << lines[i];
    restsX.push_back(x);
  }
  ASSERT_GE(restsX.size(), 4u) << outputs[0];
  for (std::size_t i = 0; i < restsX.size(); ++i)
    EXPECT_NEAR(restsX[i], i % 2 == 0 ? c_footX : c_flankX, 0.1f) << "rest " << i;

  const std::vector<Sample> flight = Flight(lines);
  std::vector<Sample> patrol;
  for (const Sample& s : flight)
    if (s.line < alarm) patrol.push_back(s);
  ASSERT_GT(patrol.size(), 150u) << outputs[0];
  // Its first flight, from its post 5 above the flat ground to its first node: the look-ahead point comes down to
  // the band's top, 4.6, and the drone closes a twelfth of the way to it each frame: 0.4 / 12 the first.
  const std::size_t firstRest = ts::FindLine(lines, rest);
  EXPECT_NEAR(patrol[0].z, 5.0f - 0.4f / 12.0f, 0.006f) << lines[patrol[0].line];
  // (Its first ten frames, while the look-ahead point lies nearer than the node, whose ground then pulls it down.)
  for (std::size_t i = 1; i <= 10; ++i)
    EXPECT_NEAR(patrol[i].z, patrol[i - 1].z + (4.6f - patrol[i - 1].z) / 12.0f, 0.006f) << lines[patrol[i].line];
  std::size_t inBand = 0;
  while (inBand < patrol.size() && patrol[inBand].height > 4.61f) ++inBand;
  ASSERT_LT(inBand, patrol.size());
  EXPECT_LT(patrol[inBand].line, firstRest) << "in the band before its first node";
  float highestComingDown = 0.0f;
  int flat = 0, climbing = 0, comingDown = 0, turning = 0;
  for (std::size_t i = 0; i < patrol.size(); ++i) {
    const Sample& s = patrol[i];
    SCOPED_TRACE(lines[s.line]);
    EXPECT_FALSE(s.strafes) << "the fly command on patrol";
    // Along its beat, within the swing of its turns at the ends.
    EXPECT_GE(s.x, c_postX - 0.5f);
    EXPECT_LE(s.x, c_flankX + 1.0f);
    EXPECT_NEAR(s.y, c_beatY, 2.0f);
    // Never near the ground, never far above it.
    EXPECT_GT(s.height, 2.6f);
    EXPECT_LT(s.height, 6.0f);
    if (s.line > firstRest && s.Ground() < 0.01f && s.x < c_footX + 3.0f && (s.heading > -1.0f && s.heading < 1.0f)) {
      // Over the flat ground on the way out: in the band.
      ++flat;
      EXPECT_GE(s.height, 3.39f);
      EXPECT_LE(s.height, 4.61f);
    }
    if (i == 0) continue;
    const Sample& before = patrol[i - 1];
    if (s.line > ts::FindLine(lines, rest, before.line)) continue;  // a new flight
    // The fly record turns it at most pi a second (a frame is a thirtieth of a second).
    EXPECT_LE(AngleBetween(s.heading, before.heading), c_pi / 30.0f + 2e-3f) << "(headings printed to 0.001)";
    if (AngleBetween(s.heading, before.heading) > 0.05f) ++turning;
    const bool east = std::cos(s.heading) > 0.9f, west = std::cos(s.heading) < -0.9f;
    if (east && s.Ground() > 0.2f && s.x < c_flankX - 1.0f) {
      // Climbing the flank: it rises with the ground, within 2.7 to 4.6 of it.
      ++climbing;
      EXPECT_GT(s.z, before.z);
      EXPECT_GE(s.height, 2.7f);
      EXPECT_LE(s.height, 4.61f);
    }
    if (west && before.Ground() >= 1.0f) {
      // Coming down over ground that falls away: it holds its height.
      ++comingDown;
      EXPECT_GE(s.z, before.z - 0.005f);
      highestComingDown = std::max(highestComingDown, s.height);
    }
  }
  EXPECT_GT(flat, 10);
  EXPECT_GT(climbing, 20);
  EXPECT_GT(comingDown, 20);
  EXPECT_GT(highestComingDown, 5.0f) << "held above the band over the falling ground";
  // Its turns at the beat's ends: each out-and-back flight starts facing the way it came, and turns about.
  EXPECT_GT(turning, 40) << "two turns of pi, a frame's pi / 30 at a time";

  // Alarmed, it takes cover once (a free point among the south-west pen's boxes) and strafes there, its body
  // kept facing the robot rather than its way, and comes to rest hugging the ground.
  const std::size_t cover = ts::FindLine(lines, "gmAIGoal_SentryDroneRetreat: 2020 takes cover at (", alarm);
  ASSERT_LT(cover, lines.size()) << outputs[0];
  float cx = 0.0f, cy = 0.0f, cz = 0.0f;
  ASSERT_EQ(std::sscanf(lines[cover].c_str(), "gmAIGoal_SentryDroneRetreat: 2020 takes cover at (%f, %f, %f)", &cx, &cy, &cz), 3);
  const std::size_t arrives = ts::FindLine(lines, rest, cover);
  ASSERT_LT(arrives, lines.size()) << outputs[0];
  EXPECT_EQ(ts::FindLine(lines, "gmAIGoal_SentryDroneRetreat: 2020 takes cover at (", cover + 1),
            ts::FindLine(lines, "gmAIGoal_SentryDroneRetreat: 2020 takes cover at (", arrives))
      << "one cover point taken for the flight, not one a frame";
  float ax = 0.0f, ay = 0.0f, az = 0.0f, aheight = 0.0f;
  ASSERT_EQ(std::sscanf(lines[arrives].c_str() + rest.size(), "%f, %f, %f), %f above", &ax, &ay, &az, &aheight), 4) << lines[arrives];
  EXPECT_LT(std::hypot(ax - cx, ay - cy), 0.2f) << lines[arrives];
  EXPECT_GE(aheight, 3.39f) << lines[arrives];
  EXPECT_LE(aheight, 4.61f) << lines[arrives];
  int strafed = 0;
  for (const Sample& s : flight) {
    if (s.line < cover || s.line > arrives) continue;
    ++strafed;
    EXPECT_TRUE(s.strafes) << lines[s.line];
  }
  EXPECT_GT(strafed, 60) << "the strafe from the flank to the boxes";
}

}  // namespace yardDroneSweepRunTest
