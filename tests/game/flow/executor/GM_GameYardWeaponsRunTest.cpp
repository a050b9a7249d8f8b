// The weapons on the yard, played headless on copies of its disc without its pens (ts::YardCopyCommand) with pad
// scripts and read back from the game's debug lines and pictures:
// - R1 fires the assault blaster at the grunt the robot targets (grunt 11, at (12, 0)); with the sidekick's
//   blaster its health runs out, it dies by its soldier's death where it stands and is gone from a picture
//   after that death is done; the right stick then tips the aim down and the blaster's shots mark the grass
//   where they land;
// - the super-heavy blaster's shot, charged in full, strikes a grunt and blasts it and the soldiers round it
//   (an explosion of the explosions' manager, weapon type 2), damage falling off with distance;
// - the light grunts answer the robot with volleys of their bolts from their places in the row, which fly across
//   the picture; those their aim does not send past it strike it, four health each (the grenade soldier's, five);
// - after the cluster rocket pickup, a tap fires a salvo of two rockets; each strikes with a boom, a shake and a
//   scorch, whose fireball shows, and whose scorch fades between pictures three seconds apart; meanwhile the
//   soldiers' bolts strike the robot and take its health down, four (a light grunt's) or five (the grenade
//   soldier's) at a time; the boom is heard in the sound mix from the first strike on;
// - the EMP companion's pulse gives each soldier in reach one EMP record, and two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WavSamples.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The robot's damage: "gmMorphonCreature: takes AMOUNT (hit type 0xHIT, weapon type WEAPON); health LEFT of MOST".
struct Hurt {
  float amount = 0.0f, left = 0.0f, most = 0.0f;
  unsigned int hit = 0;
  int weapon = 0;
};

bool RobotHurt(const std::string& line, Hurt& hurt) {
  return std::sscanf(line.c_str(), "gmMorphonCreature: takes %f (hit type 0x%x, weapon type %d); health %f of %f",
                     &hurt.amount, &hurt.hit, &hurt.weapon, &hurt.left, &hurt.most) == 5;
}

// A pixel colour expected in a picture of the run.
struct Pixel {
  const char* what;
  int refresh, x, y;
  std::uint32_t rgb;
};

// The pictures are taken by the game's frames, so that they stay where they are when the disc's loading takes
// a few refreshes more or less: the refreshes here count from the program's start for a game whose first frame
// is refresh 254.
constexpr int kGameStartRefresh = 254;

void ExpectPixels(const tsTempDataRoot& folder, const std::vector<Pixel>& pixels) {
  for (const Pixel& p : pixels)
    EXPECT_EQ(ts::GameScreenshotRgb(folder, p.refresh - kGameStartRefresh, p.x, p.y), p.rgb)
        << p.what << " at (" << p.x << ", " << p.y << ") of refresh " << p.refresh;
}

std::string Shots(std::initializer_list<int> refreshes) {
  std::string out;
  for (int refresh : refreshes) out += " --game-screenshot " + std::to_string(refresh - kGameStartRefresh);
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
                  ts::YardCopyCommand(folder, "--frames " + std::to_string(refreshes) + " --pad-script run.pad " + arguments),
                  output),
              0)
        << output;
    return ts::OutputLines(output);
  }
  // The same on a copy of the disc whose soldiers are at peace (ts::YardGruntsAtPeaceChanges: blind and deaf,
  // they stand where placed and never fire), for the runs whose subject is the robot's own weapon rather than the
  // fight.
  std::vector<std::string> PlayWithGruntsHoldingFire(const char* script, int refreshes, const std::string& arguments) {
    folder.Write("run.pad", script);
    EXPECT_EQ(ts::YardAtPeaceDiscCopy(folder), "");
    std::string output;
    EXPECT_EQ(testsupport::RunCommand(ts::GameOnDiscCopyCommand(folder) + " --frames " + std::to_string(refreshes) +
                                          " --pad-script run.pad " + arguments + " 2>&1",
                                      output),
              0)
        << output;
    return ts::OutputLines(output);
  }
  tsTempDataRoot folder;
};

// The right stick nudged right for two frames turns the view a little, so that grunt 11 lies nearer its middle
// than the grenade soldier behind it and the sidekick's blaster picks grunt 11 too; then R1 held while the robot
// stands at the centre facing the grunts (grunt 11, struck, looks round its place for under two seconds and
// then walks off: both blasters together bring it down before it goes); the right stick pushed up for twelve
// frames tips the aim at the grass five to eight ahead; R1 held again. The run is on a copy of the disc whose
// soldiers are at peace: fighting, their bolts and the grenade soldier coming in keep the robot from aiming its
// second burst at the grass.
constexpr const char* kBlasterScript =
    "0 0 -\n2 0 - 200 128 128 128\n4 0 -\n6 0 R1\n150 0 -\n160 0 - 128 0 128 128\n172 0 -\n180 0 R1\n260 0 -\n";

TEST_F(GameYardWeapons, TheBlastersShotsKillTheGruntTheyStrikeAndMarkTheGrassTheyLandOn) {
  const std::vector<std::string> lines = PlayWithGruntsHoldingFire(kBlasterScript, 1010, Shots({311, 611, 801, 1034}));

  // Each hit on a soldier leaves it less health; the targeted grunt's runs out and it dies. A grunt with no
  // health left is dying (its death runs on), and no shot strikes it again.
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

  // Grunt 11 dies at refresh ~352 and its limbs come to rest some six seconds later (~720); by then the aim is
  // tipped down, so the place where it stood is higher in the picture. (At ~1005 a searching soldier of the row
  // walks across that place; by ~1034 he has walked on.)
  ExpectPixels(folder, {
                           {"grunt 11 before it dies (refresh ~352)", 311, 326, 260, 0x787878},
                           {"grunt 11 before it dies", 311, 340, 265, 0x787878},
                           // Bare grass: the row's grunts, searching, have walked away with their circle
                           // shadows, and the health orb grunt 11 dropped as it died glows just below.
                           {"grass where grunt 11 stood, its death done", 1034, 335, 150, 0x487828},
                           {"grass ahead before the first shot lands on it (refresh ~616)", 611, 360, 243, 0x407820},
                           {"grass ahead before the first shot lands on it", 611, 372, 238, 0x508830},
                           {"the shots' marks", 801, 360, 243, 0x302008},
                           {"the shots' marks", 801, 372, 238, 0x302008},
                       });
}

// Left to the pickups' row, west along it over the heavy and super-heavy blasters, a stand, right (-y) to just
// short of grunt 10's line, a stand, then R1 held for six frames and released: the super-heavy blaster's shot,
// charged in full.
constexpr const char* kChargeScript =
    "0 0 -\n10 0 - 128 128 0 128\n50 0 - 128 128 128 255\n90 0 -\n115 0 - 128 128 255 128\n155 0 -\n175 0 R1\n"
    "181 0 -\n";

TEST_F(GameYardWeapons, TheSuperHeavyBlastersChargedShotBlastsTheSoldiersAroundTheGruntItStrikes) {
  const std::vector<std::string> lines = Play(kChargeScript, 700, Shots({612, 650}));

  std::vector<std::string> pickups;
  std::vector<Point> strikes, blasts;
  // Each soldier the blast reaches: its damage and distance from the centre.
  std::map<unsigned int, std::pair<float, float>> victims;
  int deaths = 0;
  for (const std::string& line : lines) {
    Point at;
    if (line.rfind("gmPickupManager: companion ", 0) == 0) pickups.push_back(line);
    if (PointAfter(line, "gmMachineGunProjectile: MachineGun3 strikes an object at ", at)) strikes.push_back(at);
    if (PointAfter(line, "gmExplosionManager: explosion of weapon type 2 (hit type 0x20) at ", at)) {
      // Charged in full: 2 wider by the record's 6, and 10 stronger by its 40; the blast is not shown.
      EXPECT_NE(line.find(", radius 2.00 to 8.00, damage 50.00 to 10.00, not shown"), std::string::npos) << line;
      blasts.push_back(at);
    }
    unsigned int creature = 0, hit = 0;
    unsigned long long type = 0;
    int weapon = 0;
    float amount = 0.0f, distance = 0.0f;
    if (std::sscanf(line.c_str(),
                    "gmExplosionObject: creature %u of type 0x%llx takes %f (hit type 0x%x, weapon type %d), %f from the "
                    "centre",
                    &creature, &type, &amount, &hit, &weapon, &distance) == 6) {
      EXPECT_TRUE(type == 0x400ull || type == 0x800ull) << "only the soldiers, never the robot: " << line;
      EXPECT_EQ(hit, 0x20u) << line;
      EXPECT_EQ(weapon, 2) << line;
      EXPECT_GE(amount, 10.0f) << line;
      EXPECT_LE(amount, 50.0f) << line;
      EXPECT_LT(distance, 8.0f + 2.0f) << "within the end radius of the soldier's body: " << line;
      EXPECT_EQ(victims.count(creature), 0u) << "once each: " << line;
      victims[creature] = {amount, distance};
    }
    int id = 0, state = 0, weaponOfDeath = 0;
    if (std::sscanf(line.c_str(), "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d)", &id, &state,
                    &hit, &weaponOfDeath) == 4 &&
        weaponOfDeath == 2) {
      ++deaths;
      EXPECT_EQ(id, 10) << "the grunt the shot strikes: " << line;
      EXPECT_EQ(hit, 0x20u) << line;
      EXPECT_EQ(state, 1) << "an explosion throws its ragdoll: " << line;
    }
  }
  EXPECT_EQ(pickups, (std::vector<std::string>{"gmPickupManager: companion 2 to slot 0",
                                               "gmPickupManager: companion 4 to slot 0"}));
  ASSERT_EQ(strikes.size(), 1u) << "one charged shot";
  EXPECT_NEAR(strikes[0].x, 10.0f, 0.5f) << "on grunt 10";
  EXPECT_NEAR(strikes[0].y, -2.0f, 0.5f);
  ASSERT_EQ(blasts.size(), 1u) << "its blast";
  EXPECT_EQ(blasts[0].x, strikes[0].x) << "where it strikes";
  EXPECT_EQ(blasts[0].y, strikes[0].y);
  EXPECT_EQ(blasts[0].z, strikes[0].z);
  // All four soldiers are within reach: grunts 10 and 11 at 0.6 and 3.1 from the centre, the grenade soldier, come
  // forward in the fight, at 3.8, and grunt 12, fighting from its place in the row (14, 2), at 5.9. The farther,
  // the less (to 10 at the end).
  EXPECT_EQ(victims.size(), 4u);
  for (const auto& [a, near] : victims)
    for (const auto& [b, far] : victims)
      if (near.second < far.second) EXPECT_GE(near.first, far.first) << a << " nearer than " << b;
  EXPECT_EQ(deaths, 1) << "the blast kills the grunt it strikes";

  // Grunt 10 stands straight ahead before the shot (refresh ~615); after it, its place is empty grass in the glow
  // of a bolt on its way to the robot, and its rag doll flies high over the row.
  ExpectPixels(folder, {
                           {"grunt 10 before the shot", 612, 360, 250, 0x787878},
                           {"grunt 10 before the shot", 612, 365, 265, 0x787878},
                           {"grass where it stood, the blast over", 650, 358, 240, 0x487020},
                           {"grass where it stood, in a bolt's glow", 650, 360, 250, 0x586828},
                           {"its rag doll thrown high over the row", 650, 220, 160, 0xF0F0F0},
                       });
}

// The robot stands at the centre; the right stick turns it a little to the left for eight frames, so that the
// light grunts' bolts cross the picture on their way to it.
constexpr const char* kStandScript = "0 0 -\n20 0 - 0 128 128 128\n28 0 -\n";

TEST_F(GameYardWeapons, TheLightGruntsAnswerWithVolleysOfBoltsThatStrikeTheRobotAndTakeItsHealth) {
  // The run's lines up to 233 refreshes after the game's first frame, wherever the disc's loading puts that
  // frame: three rounds of the row's volleys have left and the grenade soldier has fired his first bolt.
  std::vector<std::string> lines = Play(kStandScript, 600, Shots({334, 346}) + " --frame-hash");
  std::string output;
  for (const std::string& line : lines) output += line + "\n";
  const long start = tsGameStartRefresh(output);
  ASSERT_GE(start, 0) << "the game names its first frame";
  const std::string end = "frame " + std::to_string(start + 233) + " hash ";
  const auto cut = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(end, 0) == 0; });
  ASSERT_NE(cut, lines.end()) << end;
  lines.erase(cut, lines.end());

  // Each grunt's volleys, counted from 1, each from where it stands in the row: it fights from its place, the
  // robot in sight and in range.
  const std::map<int, Point> row = {{10, {10.0f, -2.0f}}, {11, {12.0f, 0.0f}}, {12, {14.0f, 2.0f}}};
  std::map<int, int> volleys;
  std::map<int, std::string> modes;
  int fired = 0, struck = 0, missed = 0, hurt = 0, grenadierBolts = 0;
  float health = 100.0f;
  int boltStruck = 0;
  for (const std::string& line : lines) {
    int id = 0, count = 0;
    Point at;
    char mode[32] = {};
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d mode %31[a-z >-]", &id, mode) == 2) modes[id] = mode;
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d volley %d at (%f, %f)", &id, &count, &at.x, &at.y) == 4) {
      ASSERT_EQ(row.count(id), 1u) << line;
      EXPECT_EQ(count, volleys[id] + 1) << line;
      volleys[id] = count;
      EXPECT_EQ(modes[id], "patrol -> combat") << line;
      EXPECT_FLOAT_EQ(at.x, row.at(id).x) << line << ": where it stands";
      EXPECT_FLOAT_EQ(at.y, row.at(id).y) << line;
    }
    if (line == "gmWeaponBase2: LaserLG Fire") ++fired;
    if (line == "gmWeaponBase2: LaserMG Fire") ++grenadierBolts;
    EXPECT_EQ(line.find("GrenadeMG"), std::string::npos) << "no grenade yet";
    const bool light = PointAfter(line, "gmEnergyBlastProjectile: LaserLG strikes an object at ", at);
    if (light || PointAfter(line, "gmEnergyBlastProjectile: LaserMG strikes an object at ", at)) {
      // The robot's chest, at the centre.
      EXPECT_NEAR(at.x, 0.3f, 0.3f) << line;
      EXPECT_NEAR(at.y, 0.0f, 0.4f) << line;
      EXPECT_GT(at.z, 1.0f) << line;
      EXPECT_LT(at.z, 1.7f) << line;
      struck += light ? 1 : 0;
      boltStruck = light ? 28 : 29;
    }
    // A bolt its aim's error sends past the robot lands on the grass behind it.
    if (PointAfter(line, "gmEnergyBlastProjectile: LaserLG strikes the world at ", at)) {
      EXPECT_LT(at.x, 0.0f) << line;
      EXPECT_NEAR(at.z, 0.0f, 0.05f) << line;
      ++missed;
    }
    Hurt robot;
    if (RobotHurt(line, robot)) {
      EXPECT_NE(boltStruck, 0) << "hurt by a bolt that struck it: " << line;
      EXPECT_EQ(robot.weapon, boltStruck) << "the light grunts' LaserLG (28) or the grenade soldier's LaserMG (29)";
      EXPECT_EQ(robot.hit, 0x8u) << line;
      EXPECT_FLOAT_EQ(robot.amount, robot.weapon == 28 ? 4.0f : 5.0f) << "the bolt's damage: " << line;
      EXPECT_FLOAT_EQ(robot.left, health - robot.amount) << line;
      boltStruck = 0;
      health = robot.left;
      ++hurt;
    }
  }
  // Three rounds of volleys a little more than a second apart, one bolt each: three of the nine strike the
  // robot, five land behind it and the last is still in flight; the grenade soldier's first bolt strikes too.
  EXPECT_EQ(volleys, (std::map<int, int>{{10, 3}, {11, 3}, {12, 3}}));
  EXPECT_EQ(fired, 9) << "one bolt a volley";
  EXPECT_EQ(struck, 3);
  EXPECT_EQ(missed, 5);
  EXPECT_EQ(grenadierBolts, 1);
  EXPECT_EQ(hurt, struck + grenadierBolts) << "each bolt that strikes takes its damage";
  EXPECT_FLOAT_EQ(health, 100.0f - 4.0f * static_cast<float>(struck) - 5.0f);

  // The first round's bolts leave at refresh ~335 (the game's 178) and fly over the row at the robot: white-hot
  // in their red glow over the sky some ten refreshes later.
  ExpectPixels(folder, {
                           {"sky before the volleys", 334, 480, 170, 0xB8D8F0},
                           {"sky before the volleys", 334, 408, 170, 0xB8D8F0},
                           {"a bolt", 346, 480, 170, 0xF8F0F0},
                           {"its glow over the sky", 346, 480, 160, 0xD87870},
                           {"another bolt", 346, 408, 170, 0xF8F8F8},
                           {"a third", 346, 570, 158, 0xF8F0F0},
                       });
}

// Left to the pickups' row, back (west) along it over the blasters to the cluster rockets, a stand, then R1 tapped.
constexpr const char* kRocketScript =
    "0   0 -\n10  0 - 128 128 0 128\n50  0 - 128 128 128 255\n112 0 - 128 128 128 128\n150 0 R1\n156 0 -\n";

TEST_F(GameYardWeapons, TheClusterRocketsSalvoExplodesWithABoomAShakeAndAScorchThatFadesAndTheBoltsHurtTheRobot) {
  const std::vector<std::string> lines = Play(kRocketScript, 800, Shots({554, 586, 600, 780}));

  std::vector<std::string> pickups;
  int salvos = 0;
  std::vector<Point> strikes, booms;
  std::vector<float> robotHealth;
  // The weapon type of the last bolt that struck the robot, 0 once its damage is taken.
  int boltStruck = 0;
  int grenades = 0, strikesOnTheRobot = 0;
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
    const bool light = PointAfter(line, "gmEnergyBlastProjectile: LaserLG strikes an object at ", at);
    if (light || PointAfter(line, "gmEnergyBlastProjectile: LaserMG strikes an object at ", at)) {
      // The grenade soldier's first bolt strikes the robot as it leaves the centre; then the robot walks west
      // along y = 4.6 to x = -9.5, and the bolts strike its body there.
      if (strikesOnTheRobot++ == 0) {
        EXPECT_EQ(light, false) << line;
        EXPECT_LT(std::hypot(at.x, at.y), 1.0f) << line;
      } else {
        EXPECT_GT(at.x, -10.3f) << line;
        EXPECT_LT(at.x, 0.5f) << line;
        EXPECT_NEAR(at.y, 4.6f, 0.5f) << line;
      }
      EXPECT_GT(at.z, 0.8f) << line;
      boltStruck = light ? 28 : 29;
    }
    Hurt robot;
    if (RobotHurt(line, robot)) {
      EXPECT_NE(boltStruck, 0) << "hurt by a bolt that struck it: " << line;
      EXPECT_EQ(robot.weapon, boltStruck) << "the light grunts' LaserLG (28) or the grenade soldier's LaserMG (29)";
      EXPECT_FLOAT_EQ(robot.amount, robot.weapon == 28 ? 4.0f : 5.0f) << line;
      boltStruck = 0;
      EXPECT_EQ(robot.hit, 0x8u);
      EXPECT_FLOAT_EQ(robot.most, 100.0f);
      EXPECT_FLOAT_EQ(robot.left, (robotHealth.empty() ? robot.most : robotHealth.back()) - robot.amount);
      robotHealth.push_back(robot.left);
    }
    if (line.rfind("gmArtilleryProjectile: a GrenadeMG shell's fuse detonates it at ", 0) == 0) ++grenades;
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
  // The grenade soldier opens with a grenade, which bursts on its fuse; the light grunts' bolts strike the robot
  // meanwhile, and every one takes its health.
  EXPECT_EQ(grenades, 1) << "one grenade, burst on its fuse";
  EXPECT_GE(robotHealth.size(), 3u) << "the bolts take the robot's health";

  // The first rocket strikes at refresh ~578: its fireball swells over the grass and burns bright; the scorch it
  // leaves is still dark three seconds later. (The soldiers' bolts cross the picture on their way to the robot,
  // and the grenade soldier's grenade is in flight across the salvo: the grass just before the strike is seen
  // between two volleys, when it is clear of their glow.)
  ExpectPixels(folder, {
                           {"grass before the strike", 554, 300, 268, 0x407820},
                           {"grass before the strike", 554, 310, 268, 0x407020},
                           {"a bolt's glow before the strike", 554, 355, 240, 0xE08068},
                           {"the fireball", 586, 350, 235, 0xF8F858},
                           {"the scorch", 600, 300, 268, 0x080800},
                           {"the scorch", 600, 310, 268, 0x080800},
                           // The shadow texture carries the scorch too (0x183810 with the flat square alone).
                           {"the scorch, faded", 780, 300, 268, 0x183010},
                           {"the scorch, faded", 780, 310, 268, 0x183008},
                       });
}

// The salvo's boom in the sound mix: the yard from two copies of the disc, one as built (without the yard's pens)
// and one with the boom on a tone that no library holds (silence). The two mixes are alike until the first rocket strikes and differ,
// loudly, from just after it.
TEST_F(GameYardWeapons, TheSalvosBoomIsHeardInTheMixAsTheFirstRocketStrikes) {
  const std::string boomEntry =
      "~Boom\n\t{\n\t\tMinDist:        8\n\t\tVolume:         0.6\n\t\tMinPitchBend:   0.7\n"
      "\t\tMaxPitchBend:   0.9\n\t\tStem:           2\n\t\tParent:         \"None\"\n\t\t";
  const tsDiscChange silentBoom{"soundlst.txt", boomEntry + "\"RocketBoom\"", boomEntry + "\"NoSuchTone\""};
  tsTempDataRoot silent;
  tsTempDataRoot* copies[2] = {&folder, &silent};
  // (The yard without its pens, as ts::YardCopyCommand plays it.)
  const std::vector<tsDiscChange> changes[2] = {{}, {silentBoom}};
  std::vector<std::string> commands;
  for (int i = 0; i < 2; ++i) {
    copies[i]->Write("run.pad", kRocketScript);
    ASSERT_EQ(ts::YardDiscCopy(*copies[i], changes[i]), "");
    commands.push_back(ts::GameOnDiscCopyCommand(*copies[i]) +
                       " --frames 640 --pad-script run.pad --frame-hash --audio-out run.wav 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  EXPECT_EQ(outputs[0].find("no loaded tone library has"), std::string::npos) << "every sound of the run is heard";

  // The refresh of each run's booms: the last frame line before each. The grenade soldier's grenade, which
  // bursts on its fuse amid the salvo, plays the same boom: the second run's silent tones after the salvo's
  // booms and after the grenade's burst are counted apart.
  std::vector<long> booms[2];
  int silenced = 0, grenadeSilenced = 0;
  for (int run = 0; run < 2; ++run) {
    long refresh = -1;
    bool grenadeLast = false;
    for (const std::string& line : ts::OutputLines(outputs[run])) {
      long frame = 0;
      if (std::sscanf(line.c_str(), "frame %ld hash", &frame) == 1) refresh = frame;
      if (line.rfind("gmRocketLauncherImpact: boom, shake and scorch at ", 0) == 0) {
        booms[run].push_back(refresh);
        grenadeLast = false;
      }
      if (line.rfind("gmArtilleryProjectile: a GrenadeMG shell's fuse detonates it at ", 0) == 0) grenadeLast = true;
      if (line.find("no loaded tone library has \"NoSuchTone\"") != std::string::npos) ++(grenadeLast ? grenadeSilenced : silenced);
    }
  }
  ASSERT_EQ(booms[0].size(), 2u) << "the salvo's two rockets strike and boom: " << outputs[0];
  EXPECT_EQ(booms[1], booms[0]) << "the silent boom changes nothing else";
  EXPECT_EQ(silenced, 2) << "each boom of the second run plays the silent tone: " << outputs[1];
  EXPECT_EQ(grenadeSilenced, 2) << "so do the grenade's: " << outputs[1];

  const std::vector<std::int16_t> heard = ts::WavSamples(folder.Folder() + "/run.wav");
  const std::vector<std::int16_t> quiet = ts::WavSamples(silent.Folder() + "/run.wav");
  ASSERT_FALSE(heard.empty());
  const std::size_t first = ts::FirstDifference(heard, quiet);
  ASSERT_LT(first, std::min(heard.size(), quiet.size())) << "the boom is heard";
  // The mix reaches the output some ten refreshes after the frame that starts a sound.
  const double refresh = ts::RefreshOfSample(first);
  EXPECT_GE(refresh, static_cast<double>(booms[0][0])) << "not before the first strike";
  EXPECT_LE(refresh, static_cast<double>(booms[0][0]) + 20.0) << "within a third of a second of it";
  EXPECT_GT(ts::LoudestDifference(heard, quiet, first), 1000.0) << "a boom, not a whisper";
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
      {ts::YardCopyCommand(folder, arguments), ts::YardCopyCommand(second, arguments)}, outputs);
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
  // All four soldiers, once each: the grenade soldier, come forward in the fight to some 14 from the blast, and
  // the three grunts fighting from the row, 20 to 23 from it, all within the pulse's reach.
  EXPECT_EQ(records.size(), 4u) << outputs[0];
  for (const auto& [creature, count] : records) EXPECT_EQ(count, 1) << "creature " << creature;
  EXPECT_EQ(hashes[0].size(), 760u);
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";

  // The blast's pale blue ring spreads over the grass round the robot.
  ExpectPixels(folder, {
                           {"grass before the pulse (refresh ~684)", 681, 200, 295, 0x407820},
                           {"the ring on the grass", 701, 200, 295, 0x60A098},
                           {"the ring on the grass", 701, 100, 296, 0x6098A8},
                       });
}

}  // namespace gameYardWeaponsRunTest
