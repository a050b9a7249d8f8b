// The yard's box pen, played headless on a copy of the yard with its pens (ts::YardDiscCopy with withPens) and
// the pen's pad script (tests/game/enemies/boxes.pad). The copy turns the warp gate to face the pen (227
// degrees), leaves out the row of soldiers east of the centre (their light soldiers and grenade soldier wake as
// the robot arrives and follow it into the pen, firing), takes every companion pickup away so that R1 keeps the
// robot's own blaster ("MachineGun1"), puts the pen's grenade soldier (1600, riot shield and grenades) on the
// robot's road, north-east of the boxes, where it meets the robot, and gives grenade soldiers 160 "Health" in
// place of their 90, so that he outlives his shield. The run shows, in order: the grenade soldier fighting the
// robot with his shield up (its plate drawn on his forearm) and throwing a grenade at it, never taking cover
// while it stands; the robot's sidekick's gun striking the shield, each stroke tilting it and taking some of its
// health, until the sixth leaves none and the shield breaks (its plate no longer drawn, no stroke after it), and
// no cover taken and left by him under the strokes outside the zone; the pen's rifleman (1601, no shield, so no
// plate) taking cover and reaching a cover point behind the boxes, hidden from the robot, then coming out
// through the gap between the east boxes and firing a volley from cover, still inside the pen's combat zone (9
// round (-28, -26)), then a step further, outside it, where he leaves cover, closes in and punches; then the
// grenade soldier's death, after which nothing of him stands where he fought; last, the robot stepping forward
// into the rifleman's reach, where his melee blows land on it and take its health. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace yardBoxesRunTest {

constexpr int c_frames = 1160;

// The index of the first line at or after `from` that starts with `head`; lines.size() when there is none.
// The yard as the pen's runs know it: the gate turned to the pen, the row east of the centre and the north-west
// pen left out (with the heavy soldiers' model and pool, ts::YardHeavyPoolLeftOut): their creatures would come
// to the fight; only the companion pickups `kept`; the grenade soldier on the robot's road, with 160 "Health".
std::vector<tsDiscChange> BoxPenChanges(const std::vector<int>& kept) {
  std::vector<tsDiscChange> changes = {ts::YardGateFacingChange(227.0f)};
  changes = ts::JoinedChanges(changes, ts::YardCreaturesLeftOutChanges({10, 11, 12, 20}));
  changes = ts::JoinedChanges(changes, ts::YardNorthWestPenLeftOutChanges());
  changes = ts::JoinedChanges(changes, ts::YardPickupsOnlyChanges(kept));
  changes.push_back({"Levels/Yard/creature.tdb", "\t\tObjectId:       1600\n\t\tNotDefault -33 -28 0\n",
                     "\t\tObjectId:       1600\n\t\tNotDefault -19.5 -20.5 0\n"});
  const std::string grenadeType = "\t\t:CreatureMediumGrunt\n\t\tBool \"False\" \"HasGrenades\" true \"\"\n";
  changes.push_back({"creature.tmd", grenadeType,
                     grenadeType + "\t\tInteger \"False\" \"Health\" 160 \"Slider(0.000000,1000.000000)\"\n"});
  return changes;
}

TEST(YardBoxes, TheGrenadeSoldiersShieldStandsTillStrokesBreakItTheRiflemanHidesBehindTheBoxesThenLeavesTheZoneAndPunches) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/boxes.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {
      // The robot before the boxes, the rifleman at his cover point behind them: the boxes' sunlit face where
      // the row stands between them.
      {"the boxes hiding the rifleman", 360, 240, 260, 0xB8A898},
      // The grenade soldier before the robot, the plate of his standing shield on his raised forearm, sunlit,
      // before the boxes' shaded face.
      {"the grenade soldier's shield plate", 430, 330, 230, 0xF8F8F8},
      // The rifleman out of cover at the robot's right, punching.
      {"the rifleman beside the robot", 500, 612, 290, 0x787878},
      // The shield broken: where its plate was, the boxes' shaded face; and the rifleman's forearm carries none.
      {"the broken shield's plate gone", 860, 322, 219, 0x685858},
      {"the box face where the plate stood", 860, 335, 210, 0x685858},
      {"no plate on the rifleman's forearm", 860, 633, 256, 0x685858},
      // The grenade soldier dead and burst, his limbs flown: nothing of him, nor of his shield, before the boxes.
      {"nothing where the grenade soldier stood", 1000, 335, 210, 0x685858},
      // The robot stepped up to the rifleman: the box face beside his fist, then the spark of his blow landing on
      // the robot's metal there.
      {"the box face before the blow", 1090, 352, 230, 0x685858},
      {"the rifleman's blow sparking on the robot", 1100, 352, 230, 0xF0C058}};
  const std::vector<tsDiscChange> changes = BoxPenChanges({});
  // Two runs; the robot's hits slow the game's clock now and then, so the run draws a few more refreshes than
  // its frames: both draw the same ones.
  tsTempDataRoot runs[2];
  std::vector<std::string> commands, outputs;
  for (tsTempDataRoot& folder : runs) {
    ASSERT_EQ(ts::YardDiscCopy(folder, changes, true), "");
    ASSERT_EQ(ts::YardHeavyPoolLeftOut(folder), "");
    folder.Write("run.pad", script);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames " + std::to_string(c_frames) +
                       " --frame-hash --pad-script run.pad" + ts::GameScreenshotArguments(pictures) + " 2>&1");
  }
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  EXPECT_GE(hashes[0].size(), static_cast<std::size_t>(c_frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // The grenade soldier: in combat he throws a grenade (he alone carries them in this copy).
  const std::size_t combat = ts::FindLine(lines, "gmCreatureMediumGrunt.mode 1600 combat");
  ASSERT_LT(combat, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmWeaponBase2: GrenadeMG Fire", combat), lines.size()) << "his grenade";
  // Each stroke on the shield tilts it by half a radian, forwards when it lands at or below the shield's
  // centre, back above it, and takes its health below the grenade soldier's full 20; the strokes come faster
  // than it regrows, and the sixth leaves it none.
  int strokes = 0;
  float last = 20.0f;
  std::size_t lastStroke = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    float height = 0, tilt = 0, amount = 0, health = 0;
    char weapon[32];
    if (std::sscanf(lines[i].c_str(), "gmActorMediumGrunt.tilt 1600 struck at height %f: %f", &height, &tilt) != 2)
      continue;
    ++strokes;
    lastStroke = i;
    EXPECT_EQ(std::fabs(tilt), 0.5f) << lines[i];
    ASSERT_EQ(std::sscanf(lines[i + 1].c_str(),
                          "gmWeaponDirectCollisionHandler: %31s strikes the riot shield of 1600 for %f, shield health %f",
                          weapon, &amount, &health),
              3)
        << lines[i + 1];
    EXPECT_EQ(amount, 6.0f) << lines[i + 1];
    EXPECT_LT(health, last) << lines[i + 1];
    last = health;
  }
  EXPECT_EQ(strokes, 6);
  EXPECT_EQ(last, 0.0f);
  // The update after the last stroke breaks it, once, where his forearm holds it; no stroke lands on it after.
  const std::size_t breaks = ts::FindLine(lines, "gmActorMediumGrunt.shield 1600 breaks at (", lastStroke);
  ASSERT_LT(breaks, lines.size()) << outputs[0];
  float bx = 0, by = 0;
  ASSERT_EQ(std::sscanf(lines[breaks].c_str(), "gmActorMediumGrunt.shield 1600 breaks at (%f, %f)", &bx, &by), 2);
  EXPECT_LT(std::hypot(bx + 19.5f, by + 20.5f), 1.0f) << lines[breaks];
  EXPECT_EQ(ts::FindLine(lines, "gmActorMediumGrunt.shield 1600 breaks", breaks + 1), lines.size()) << "once";
  // While his shield stands he never takes cover.
  for (const char* head : {"gmCreatureMediumGrunt.incover 1600 ", "gmCreatureMediumGrunt.goal 1600 cover"}) {
    const std::size_t cover = ts::FindLine(lines, head);
    EXPECT_GT(cover, breaks) << (cover < lines.size() ? lines[cover] : head);
  }
  // Out of the combat zone (some 10 from its centre) and under the sidekick's fire after the break, he takes no
  // cover for the strokes only to leave it again in the same decision.
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureMediumGrunt.incover 1600 "), lines.size());
  // He dies after it, his shield already gone: nothing is left to go with him.
  const std::size_t dies = ts::FindLine(lines, "gmShadelingDeath: 1600 dies", breaks);
  ASSERT_LT(dies, lines.size()) << outputs[0];
  EXPECT_EQ(ts::FindLine(lines, "gmActorMediumGrunt.shield 1600 goes"), lines.size());
  EXPECT_EQ(ts::FindLine(lines, "gmActorMediumGrunt.tilt 1601 "), lines.size()) << "the rifleman has no shield";

  // The rifleman takes cover and reaches a cover point south of the boxes (y = -27.8), hidden from the robot
  // north of them.
  const std::size_t takes = ts::FindLine(lines, "gmCreatureMediumGrunt.incover 1601 takes cover at (");
  ASSERT_LT(takes, lines.size()) << outputs[0];
  std::size_t reached = lines.size();
  for (std::size_t i = takes; i < lines.size() && reached == lines.size(); ++i) {
    int state = 0;
    float x = 0, y = 0, px = 0, py = 0;
    if (std::sscanf(lines[i].c_str(), "gmCreatureMediumGrunt.cover 1601 %d at (%f, %f) point (%f, %f)", &state, &x, &y,
                    &px, &py) == 5 &&
        py == -27.8f && y < -25.0f && (x - px) * (x - px) + (y - py) * (y - py) < 2.25f)
      reached = i;
  }
  ASSERT_LT(reached, lines.size()) << outputs[0];
  // Out of it through the gap between the two east boxes, north of them and still inside the combat zone (9 round
  // (-28, -26)), he has the robot in his sights: his cover goal attacks (its state 4) and he fires a volley from
  // there, still in cover.
  const std::size_t attacks = ts::FindLine(lines, "gmCreatureMediumGrunt.cover 1601 4 at (", reached);
  ASSERT_LT(attacks, lines.size()) << outputs[0];
  float ax = 0, ay = 0;
  ASSERT_EQ(std::sscanf(lines[attacks].c_str(), "gmCreatureMediumGrunt.cover 1601 4 at (%f, %f)", &ax, &ay), 2);
  EXPECT_GT(ay, -23.0f) << lines[attacks];
  EXPECT_LT(std::hypot(ax + 28.0f, ay + 26.0f), 9.0f) << lines[attacks];
  const std::size_t fromCover = ts::FindLine(lines, "gmCreatureMediumGrunt.volley 1601 1 at (", attacks);
  // He leaves it a step further north, outside the combat zone.
  const std::size_t leaves = ts::FindLine(lines, "gmCreatureMediumGrunt.incover 1601 leaves cover at (", reached);
  ASSERT_LT(leaves, lines.size()) << outputs[0];
  EXPECT_LT(fromCover, leaves) << "a volley from cover";
  float x = 0, y = 0;
  ASSERT_EQ(std::sscanf(lines[leaves].c_str(), "gmCreatureMediumGrunt.incover 1601 leaves cover at (%f, %f)", &x, &y), 2);
  EXPECT_GT(std::hypot(x + 28.0f, y + 26.0f), 9.0f) << lines[leaves];
  // Then, holding the melee token, he punches.
  const std::size_t punch = ts::FindLine(lines, "gmCreatureAI.punch 1601 punches", leaves);
  ASSERT_LT(punch, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmPunchCommand: 1601 strikes at ", punch), lines.size());

  // The punches he throws from 3.5 off fall short of the robot; in his melee goal, with the robot stepped up to
  // him (the grenade soldier dead, he is the pen's only fighter left), his blows land: each takes the robot's
  // health down by its damage, and the robot's own line agrees.
  const std::size_t melee = ts::FindLine(lines, "gmCreatureMediumGrunt.goal 1601 melee", punch);
  ASSERT_LT(melee, lines.size()) << outputs[0];
  EXPECT_GT(melee, dies);
  int landed = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int type = 0, hitType = 0;
    float damage = 0, before = 0, after = 0;
    if (std::sscanf(lines[i].c_str(),
                    "gmMeleeAreaDamageCollisionHandler: melee %d blow 0 of %f (hit type %d) on creature type 0x2, "
                    "health %f -> %f",
                    &type, &damage, &hitType, &before, &after) != 5)
      continue;
    ++landed;
    EXPECT_GT(i, melee) << lines[i];
    EXPECT_EQ(type, 3) << "a medium soldier's blow: " << lines[i];
    EXPECT_GT(damage, 0.0f) << lines[i];
    EXPECT_EQ(after, before - damage) << lines[i];
    bool told = false;
    for (std::size_t j = i >= 3 ? i - 3 : 0; j < i && !told; ++j) {
      float taken = 0, health = 0;
      told = std::sscanf(lines[j].c_str(), "gmMorphonCreature: takes %f (hit type 0x2, weapon type 3); health %f",
                         &taken, &health) == 2 &&
             taken == damage && health == after;
    }
    EXPECT_TRUE(told) << "the robot takes the blow: " << lines[i];
  }
  EXPECT_GE(landed, 2) << outputs[0];
}

// The same walk on a yard whose only companion pickup is the homing missiles' (17, at (-5, -5) on the robot's road
// to the pen): the robot takes them on its way, and its first R1 sends a missile at the rifleman. Both soldiers,
// seeing it come at them, flee before it lands and dive away from where it strikes; each next stands far from
// where he leapt. Two runs draw alike.
TEST(YardBoxes, AHomingMissileAtTheSoldiersSendsBothDivingAwayBeforeItLands) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/boxes.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<tsDiscChange> changes = BoxPenChanges({17});
  constexpr int frames = 720;
  tsTempDataRoot runs[2];
  std::vector<std::string> commands, outputs;
  for (tsTempDataRoot& folder : runs) {
    ASSERT_EQ(ts::YardDiscCopy(folder, changes, true), "");
    ASSERT_EQ(ts::YardHeavyPoolLeftOut(folder), "");
    folder.Write("run.pad", script);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames " + std::to_string(frames) +
                       " --frame-hash --pad-script run.pad 2>&1");
  }
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  EXPECT_EQ(hashes[0].size(), static_cast<std::size_t>(frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  const std::size_t taken = ts::FindLine(lines, "gmPickupManager: companion 131072 to slot 0");
  ASSERT_LT(taken, lines.size()) << outputs[0];
  const std::size_t fired = ts::FindLine(lines, "gmHomingMissileWeapon: a missile leaves (", taken);
  ASSERT_LT(fired, lines.size()) << outputs[0];
  const std::size_t lands = ts::FindLine(lines, "gmHomingMissileProjectile: a missile explodes at (", fired);
  ASSERT_LT(lands, lines.size()) << outputs[0];
  float ex = 0, ey = 0;
  ASSERT_EQ(std::sscanf(lines[lands].c_str(), "gmHomingMissileProjectile: a missile explodes at (%f, %f", &ex, &ey), 2);
  for (const int soldier : {1600, 1601}) {
    const std::string id = std::to_string(soldier);
    SCOPED_TRACE(id);
    // No dive before the missile flies; he flees at it before it lands.
    EXPECT_LT(fired, ts::FindLine(lines, "gmEvadeCommand: " + id + " leaps "));
    const std::size_t flees = ts::FindLine(lines, "gmCreatureMediumGrunt.mode " + id + " fleeing", fired);
    ASSERT_LT(flees, lines.size()) << outputs[0];
    EXPECT_LT(flees, lands);
    EXPECT_EQ(ts::FindLine(lines, "gmCreatureMediumGrunt.goal " + id + " flee", flees), flees + 1);
    // His flee goal dives: one leap, from where he stood.
    const std::size_t leaps = ts::FindLine(lines, "gmEvadeCommand: " + id + " leaps with set ", flees);
    ASSERT_LT(leaps, lines.size()) << outputs[0];
    EXPECT_EQ(ts::FindLine(lines, "gmEvadeCommand: " + id + " leaps ", leaps + 1), lines.size()) << "one dive";
    int set = -1;
    float fx = 0, fy = 0;
    char side[8];
    ASSERT_EQ(std::sscanf(lines[leaps].c_str(), ("gmEvadeCommand: " + id + " leaps with set %d (%7[a-z]) from %f %f").c_str(),
                          &set, side, &fx, &fy),
              4)
        << lines[leaps];
    EXPECT_EQ(std::string(side), set == 0 ? "left" : "right") << lines[leaps];
    // Where he is next seen (a volley or leaving cover), he is far from his take-off and farther from where the
    // missile struck than he took off.
    std::size_t next = lines.size();
    float nx = 0, ny = 0;
    for (std::size_t i = leaps + 1; i < lines.size() && next == lines.size(); ++i) {
      int n = 0;
      if (std::sscanf(lines[i].c_str(), ("gmCreatureMediumGrunt.volley " + id + " %d at (%f, %f)").c_str(), &n, &nx,
                      &ny) == 3 ||
          std::sscanf(lines[i].c_str(), ("gmCreatureMediumGrunt.incover " + id + " leaves cover at (%f, %f)").c_str(),
                      &nx, &ny) == 2)
        next = i;
    }
    ASSERT_LT(next, lines.size()) << outputs[0];
    EXPECT_GT(std::hypot(nx - fx, ny - fy), 5.0f) << lines[leaps] << " / " << lines[next];
    EXPECT_GT(std::hypot(nx - ex, ny - ey), std::hypot(fx - ex, fy - ey)) << lines[lands] << " / " << lines[next];
  }
}

// The robot stops short of the pen (tests/game/enemies/boxes_far.pad) and shoots at the grenade soldier from there.
// He fires his volleys from his post, then, his shield up and struck as he goes, walks up on the robot: each place
// he is seen at while the shield stands is nearer the robot than the one before, till it breaks.
TEST(YardBoxes, TheGrenadeSoldierWalksUpOnTheRobotBehindHisStandingShield) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/boxes_far.pad");
  ASSERT_FALSE(script.empty());
  tsTempDataRoot folder;
  ASSERT_EQ(ts::YardDiscCopy(folder, BoxPenChanges({}), true), "");
  ASSERT_EQ(ts::YardHeavyPoolLeftOut(folder), "");
  folder.Write("run.pad", script);
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(
      {ts::GameOnDiscCopyCommand(folder) + " --frames 700 --pad-script run.pad 2>&1"}, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);

  // Where the robot stopped: the middle of its feet at its last stride.
  float rx = 0, ry = 0;
  for (const std::string& line : lines) {
    int state = 0;
    float stride = 0, f0 = 0, f1 = 0, ax = 0, ay = 0, bx = 0, by = 0;
    if (std::sscanf(line.c_str(), "gmMorphonActor.stride %d %f feet %f %f at %f %f %f %f", &state, &stride, &f0, &f1,
                    &ax, &ay, &bx, &by) == 8) {
      rx = (ax + bx) / 2.0f;
      ry = (ay + by) / 2.0f;
    }
  }
  const auto fromRobot = [&](float x, float y) { return std::hypot(x - rx, y - ry); };
  const std::size_t breaks = ts::FindLine(lines, "gmActorMediumGrunt.shield 1600 breaks at (");
  ASSERT_LT(breaks, lines.size()) << outputs[0];
  // His places up to the break: his volleys', his flinches' and the break's own.
  std::vector<std::pair<std::size_t, float>> seen;
  for (std::size_t i = 0; i <= breaks; ++i) {
    int n = 0;
    float x = 0, y = 0;
    if (std::sscanf(lines[i].c_str(), "gmCreatureMediumGrunt.volley 1600 %d at (%f, %f)", &n, &x, &y) == 3 ||
        std::sscanf(lines[i].c_str(), "gmShadelingMeleeHitReaction: 1600 at (%f, %f)", &x, &y) == 2 ||
        std::sscanf(lines[i].c_str(), "gmActorMediumGrunt.shield 1600 breaks at (%f, %f)", &x, &y) == 2)
      seen.emplace_back(i, fromRobot(x, y));
  }
  ASSERT_GE(seen.size(), 3u) << outputs[0];
  const float post = seen.front().second;
  EXPECT_GT(post, 11.0f) << "the robot stands off";
  for (std::size_t k = 1; k < seen.size(); ++k)
    EXPECT_LE(seen[k].second, seen[k - 1].second) << lines[seen[k].first];
  EXPECT_LT(seen.back().second, post - 1.5f) << lines[breaks];
  // He comes on in his melee goal, the shield standing, and it takes strokes on the way.
  const std::size_t comes = ts::FindLine(lines, "gmCreatureMediumGrunt.goal 1600 melee");
  EXPECT_LT(comes, breaks);
  std::size_t lastVolley = 0;
  for (const auto& [at, distance] : seen)
    if (lines[at].rfind("gmCreatureMediumGrunt.volley 1600 ", 0) == 0) lastVolley = at;
  EXPECT_LT(ts::FindLine(lines, "gmActorMediumGrunt.tilt 1600 struck at height ", lastVolley), breaks);
}

}  // namespace yardBoxesRunTest
