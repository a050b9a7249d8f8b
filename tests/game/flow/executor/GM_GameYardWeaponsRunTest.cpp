// The weapons on the yard, played headless from its own image with pad scripts and read back from the game's
// debug lines and pictures:
// - R1 fires the assault blaster at the grunt the robot targets (grunt 11, at (12, 0)); with the sidekick's
//   blaster its health runs out, it dies by its soldier's death where it stands and is gone from a picture
//   after that death is done; the right stick then tips the aim down and the blaster's shots mark the grass
//   where they land;
// - after the cluster rocket pickup, a tap fires a salvo of two rockets; each strikes with a boom, a shake and a
//   scorch, whose fireball shows, and whose scorch fades between pictures three seconds apart; meanwhile the
//   grenade soldier's bolts strike the robot and take its health down five at a time;
// - the EMP companion's pulse gives each soldier in reach one EMP record, and two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace gameYardWeaponsRunTest {

struct Point {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// The point in "PREFIX(x, y, z)..." when the line starts with the prefix.
bool PointAfter(const std::string& line, const std::string& prefix, Point& point) {
  return line.rfind(prefix, 0) == 0 &&
         std::sscanf(line.c_str() + prefix.size(), "(%f, %f, %f)", &point.x, &point.y, &point.z) == 3;
}

// A pixel colour expected in a picture of the run.
struct Pixel {
  const char* what;
  int refresh, x, y;
  std::uint32_t rgb;
};

void ExpectPixels(const tsTempDataRoot& folder, const std::vector<Pixel>& pixels) {
  for (const Pixel& p : pixels)
    EXPECT_EQ(ts::ScreenshotRgb(folder, p.refresh, p.x, p.y), p.rgb)
        << p.what << " at (" << p.x << ", " << p.y << ") of refresh " << p.refresh;
}

std::string Shots(std::initializer_list<int> refreshes) {
  std::string out;
  for (int refresh : refreshes) out += " --screenshot " + std::to_string(refresh);
  return out;
}

class GameYardWeapons : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage(); }
  // Plays the script for `refreshes` display refreshes with the extra arguments; the output's lines.
  std::vector<std::string> Play(const char* script, int refreshes, const std::string& arguments) {
    folder.Write("run.pad", script);
    std::string output;
    EXPECT_EQ(testsupport::RunCommand(
                  ts::YardCommand(folder, "--frames " + std::to_string(refreshes) + " --pad-script run.pad " + arguments),
                  output),
              0)
        << output;
    return ts::OutputLines(output);
  }
  tsTempDataRoot folder;
};

// R1 held while the robot stands at the centre facing the grunts; the right stick pushed up for twelve frames
// tips the aim at the grass five to eight ahead; R1 held again.
constexpr const char* kBlasterScript = "0 0 -\n10 0 R1\n150 0 -\n160 0 - 128 0 128 128\n172 0 -\n180 0 R1\n260 0 -\n";

TEST_F(GameYardWeapons, TheBlastersShotsKillTheGruntTheyStrikeAndMarkTheGrassTheyLandOn) {
  const std::vector<std::string> lines = Play(kBlasterScript, 1000, Shots({311, 611, 801, 990}));

  // Each hit on a grunt leaves it less health; the targeted grunt's runs out and it dies. A grunt with no health
  // left is dying (its death runs on), and no shot strikes it again.
  std::map<unsigned int, float> health;
  std::map<unsigned int, bool> dead;
  std::map<int, int> deaths;
  unsigned int target = 0;
  int marks = 0, grass = 0, zeroHealth = 0;
  std::vector<Point> strikes, dirt;
  bool firstStrikeSeen = false;
  for (const std::string& line : lines) {
    unsigned int creature = 0;
    unsigned long long type = 0;
    float left = 0.0f;
    Point at;
    if (!firstStrikeSeen && PointAfter(line, "gmMachineGunProjectile: MachineGun1 strikes an object at ", at)) {
      firstStrikeSeen = true;
      EXPECT_NEAR(at.x, 12.0f, 0.3f) << "the first shot strikes grunt 11";
      EXPECT_NEAR(at.y, 0.0f, 0.3f);
    }
    if (std::sscanf(line.c_str(), "gmWeaponDirectCollisionHandler: creature %u of type 0x%llx struck, health %f",
                    &creature, &type, &left) == 3) {
      EXPECT_TRUE(type == 0x400ull || type == 0x800ull) << "only the soldiers are struck: " << line;
      if (target == 0) target = creature;
      if (health.count(creature) != 0) EXPECT_LT(left, health[creature]) << line;
      EXPECT_FALSE(dead[creature]) << "struck once dead: " << line;
      health[creature] = left;
      if (line.find(", dead") != std::string::npos) {
        EXPECT_LE(left, 0.0f) << line;
      }
      dead[creature] = left <= 0.0f;
      if (dead[creature]) ++zeroHealth;
    }
    int id = 0, state = 0, hit = 0, weapon = 0;
    if (std::sscanf(line.c_str(), "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d) at %f %f %f", &id,
                    &state, &hit, &weapon, &at.x, &at.y, &at.z) == 7) {
      ++deaths[id];
      EXPECT_EQ(hit, 0x8) << line << ": a blaster's shot";
      if (id == 11) {
        EXPECT_NEAR(at.x, 12.0f, 0.05f) << line << ": where it stood";
        EXPECT_NEAR(at.y, 0.0f, 0.05f) << line;
      }
    }
    if (PointAfter(line, "gmMachineGunProjectile: MachineGun1 strikes the world at ", at)) {
      ++grass;
      strikes.push_back(at);
      EXPECT_NEAR(at.z, 0.0f, 0.05f) << "on the ground";
      EXPECT_GT(at.x, 4.0f) << line;
      EXPECT_LT(at.x, 9.0f) << line;
    }
    // The shots' own marks (the grenade soldier's grenade marks the grass where it bounces, too).
    Point mark;
    if (std::sscanf(line.c_str(), "gmSurfaceImpactManager: ImpactMark_Dirt mark at %f %f %f", &mark.x, &mark.y,
                    &mark.z) == 3)
      dirt.push_back(mark);
  }
  for (const Point& mark : dirt) {
    for (const Point& strike : strikes) {
      if (std::abs(strike.x - mark.x) < 0.2f && std::abs(strike.y - mark.y) < 0.2f) {
        ++marks;
        break;
      }
    }
  }
  ASSERT_NE(target, 0u);
  EXPECT_TRUE(dead[target]) << "the first grunt struck dies";
  EXPECT_EQ(deaths[11], 1) << "grunt 11 dies once";
  EXPECT_EQ(static_cast<int>(deaths.size()), zeroHealth) << "each grunt whose health runs out dies";
  for (const auto& [id, count] : deaths) EXPECT_EQ(count, 1) << "grunt " << id;
  EXPECT_GE(grass, 3) << "the tipped aim lands its shots on the grass";
  EXPECT_EQ(marks, grass) << "one mark for each shot on the grass";

  // Grunt 11 dies at refresh ~378 and its death is done ten seconds later (~976); by then the aim is tipped down,
  // so the place where it stood is higher in the picture.
  ExpectPixels(folder, {
                           {"grunt 11 before it dies (refresh ~378)", 311, 322, 245, 0xF8F8F8},
                           {"grass where grunt 11 stood, its death done", 990, 335, 150, 0x487828},
                           {"grass ahead before the first shot lands on it (refresh ~616)", 611, 360, 243, 0x407820},
                           {"grass ahead before the first shot lands on it", 611, 372, 238, 0x508830},
                           {"the shots' marks", 801, 360, 243, 0x302008},
                           {"the shots' marks", 801, 372, 238, 0x302008},
                       });
}

// Left to the pickups' row, back (west) along it over the blasters to the cluster rockets, a stand, then R1 tapped.
constexpr const char* kRocketScript =
    "0   0 -\n10  0 - 128 128 0 128\n50  0 - 128 128 128 255\n112 0 - 128 128 128 128\n150 0 R1\n156 0 -\n";

TEST_F(GameYardWeapons, TheClusterRocketsSalvoExplodesWithABoomAShakeAndAScorchThatFadesAndTheBoltsHurtTheRobot) {
  const std::vector<std::string> lines = Play(kRocketScript, 800, Shots({566, 586, 600, 780}));

  std::vector<std::string> pickups;
  int salvos = 0;
  std::vector<Point> strikes, booms;
  std::vector<float> robotHealth;
  bool boltStruck = false;
  int bolts = 0, grenades = 0;
  for (const std::string& line : lines) {
    Point at;
    if (line.rfind("gmPickupManager: companion ", 0) == 0) pickups.push_back(line);
    if (line == "gmWeaponBase2: RocketLauncher1 Fire") ++salvos;
    if (PointAfter(line, "gmRocketLauncherProjectile: a rocket strikes an object at ", at) ||
        PointAfter(line, "gmRocketLauncherProjectile: a rocket strikes the world at ", at))
      strikes.push_back(at);
    if (PointAfter(line, "gmRocketLauncherImpact: boom, shake and scorch at ", at)) {
      EXPECT_EQ(line.find("(no effect)"), std::string::npos) << "the burst's effect is on the disc";
      booms.push_back(at);
    }
    if (PointAfter(line, "gmEnergyBlastProjectile: LaserMG strikes an object at ", at)) {
      // The robot stands near (-9.5, 4.6): a bolt strikes its body, or grunt 11's, which stands in the line of fire.
      const bool robot = std::abs(at.x + 9.5f) < 0.8f && std::abs(at.y - 4.6f) < 0.5f;
      const bool grunt = std::abs(at.x - 12.0f) < 0.8f && std::abs(at.y) < 0.8f;
      EXPECT_TRUE(robot || grunt) << line;
      EXPECT_GT(at.z, 0.8f) << line;
      boltStruck = robot;
      bolts += 1;
    }
    if (line.rfind("gmArtilleryProjectile: a GrenadeMG shell's fuse detonates it at ", 0) == 0) ++grenades;
    float amount = 0.0f, left = 0.0f, most = 0.0f;
    unsigned int hit = 0;
    int weapon = 0;
    if (std::sscanf(line.c_str(), "gmMorphonCreature: takes %f (hit type 0x%x, weapon type %d); health %f of %f",
                    &amount, &hit, &weapon, &left, &most) == 5) {
      EXPECT_TRUE(boltStruck) << "hurt by a bolt that struck it: " << line;
      boltStruck = false;
      EXPECT_EQ(weapon, 29) << "the grenade soldier's LaserMG";
      EXPECT_EQ(hit, 0x8u);
      EXPECT_FLOAT_EQ(most, 100.0f);
      EXPECT_FLOAT_EQ(left, (robotHealth.empty() ? most : robotHealth.back()) - amount);
      robotHealth.push_back(left);
    }
  }
  // The blasters and the cluster rockets taken, not the heavy cluster rockets beyond.
  EXPECT_EQ(pickups, (std::vector<std::string>{"gmPickupManager: companion 2 to slot 0",
                                               "gmPickupManager: companion 4 to slot 0",
                                               "gmPickupManager: companion 512 to slot 0",
                                               "gmPickupManager: companion 1024 to slot 0"}));
  EXPECT_EQ(salvos, 1);
  ASSERT_EQ(strikes.size(), 2u) << "the cluster rockets' salvo of two";
  ASSERT_EQ(booms.size(), strikes.size()) << "each strike booms, shakes and scorches";
  for (std::size_t i = 0; i < strikes.size(); ++i) {
    EXPECT_EQ(booms[i].x, strikes[i].x);
    EXPECT_EQ(booms[i].y, strikes[i].y);
    EXPECT_GT(strikes[i].x, 0.0f) << "ahead, among the grunts";
  }
  // The grenade soldier opens with a grenade, which bursts on its fuse, then fires his bolts; every bolt that
  // strikes the robot takes its health.
  EXPECT_EQ(grenades, 1);
  EXPECT_GE(bolts, 1);

  // The first rocket strikes at refresh ~578: its fireball swells over the grass and burns bright; the scorch it
  // leaves is still dark three seconds later. (The grenade soldier's grenade is in flight across the salvo.)
  ExpectPixels(folder, {
                           {"grass before the strike", 566, 355, 240, 0x407820},
                           {"grass before the strike", 566, 300, 268, 0x407828},
                           {"the fireball swelling", 586, 355, 240, 0xC89838},
                           {"the fireball", 600, 350, 230, 0xF8F858},
                           {"the scorch, faded", 780, 300, 268, 0x183810},
                           {"the scorch, faded", 780, 380, 268, 0x183008},
                       });
}

// Left to the pickups' row and west along all six to the EMP companion, then forward (east) towards the grunts,
// a stand, and R1 tapped: the pulse.
constexpr const char* kPulseScript =
    "0 0 -\n10 0 - 128 128 0 128\n50 0 - 128 128 128 255\n150 0 - 128 128 128 0\n200 0 - 128 128 128 128\n"
    "215 0 R1\n225 0 -\n";

TEST_F(GameYardWeapons, TheEMPPulseGivesEachSoldierInReachOneRecordAndTwoRunsDrawAlike) {
  tsTempDataRoot second;
  const std::string arguments = "--frames 760 --pad-script run.pad --frame-hash" + Shots({681, 701});
  folder.Write("run.pad", kPulseScript);
  second.Write("run.pad", kPulseScript);
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(
      {ts::YardCommand(folder, arguments), ts::YardCommand(second, arguments)}, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];

  int blasts = 0;
  std::map<unsigned int, int> records;
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run) {
    for (const std::string& line : ts::OutputLines(outputs[run])) {
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
      if (run != 0) continue;
      if (line.rfind("gmEMPManager: blast at ", 0) == 0) ++blasts;
      unsigned int creature = 0;
      unsigned long long type = 0;
      float x = 0, y = 0, z = 0, distance = 0;
      if (std::sscanf(line.c_str(),
                      "gmEMPCollisionHandler: EMP (hit type 0x100) on creature %u of type 0x%llx at %f %f %f, %f from "
                      "the blast",
                      &creature, &type, &x, &y, &z, &distance) == 6) {
        ++records[creature];
        EXPECT_TRUE(type == 0x400ull || type == 0x800ull) << line;
        EXPECT_LE(distance, 40.0f) << line;
      }
    }
  }
  EXPECT_EQ(blasts, 1) << outputs[0];
  // The three light grunts and the grenade soldier, once each.
  EXPECT_EQ(records.size(), 4u) << outputs[0];
  for (const auto& [creature, count] : records) EXPECT_EQ(count, 1) << "creature " << creature;
  EXPECT_EQ(hashes[0].size(), 760u);
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";

  // The blast's pale blue ring spreads over the grass round the robot.
  ExpectPixels(folder, {
                           {"grass before the pulse (refresh ~684)", 681, 200, 295, 0x487828},
                           {"the ring on the grass", 701, 200, 295, 0x60A098},
                           {"the ring on the grass", 701, 100, 296, 0x609888},
                       });
}

}  // namespace gameYardWeaponsRunTest
