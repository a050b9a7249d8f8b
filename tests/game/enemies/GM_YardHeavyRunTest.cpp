// The yard's north-west pen, its heavy soldiers, played headless on a copy of the yard with its pens and the pen's
// pad script (tests/game/enemies/northwest_heavy.pad). The copy turns the warp gate to face the pen (141 degrees),
// leaves out the row east of the centre and the box pen's soldiers (they would follow the robot and fire), takes
// every companion pickup away so that R1 keeps the robot's own blaster, makes the robot unable to die
// ("godModePlayer") and gives the soldiers of the easiest difficulty 0.15 of their health, so that the boss's 900
// is 135 and falls within the run. The run shows: the generator letting both heavy soldiers out as the robot comes
// near; the heavy soldier, suspended as the robot walks away, resuming with the hurt it had; both firing their
// lasers in bursts of four, 0.6 s apart and 2.7 s between bursts, only at 17 to 160; the
// boss (model 1) launching its two missiles only with the robot beyond 55; the boss's gauge on the HUD while it
// fights; the boss enraged under half its health, smoking and firing every 0.45 s (but when it stops to punch the
// robot); its death, the defeat cinema once, and the gauge gone. Two runs draw alike.
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace yardHeavyRunTest {

constexpr int c_frames = 3200;
// Refreshes between two shots of a burst (a game frame is two refreshes at 30 game frames a second).
constexpr int c_shotGap = 36;
constexpr int c_enragedShotGap = 28;

struct Burst {
  int refresh, id, shot;
  float distance;
};

TEST(YardHeavy, TheHeavySoldiersBurstTheBossLaunchesMissilesShowsItsGaugeAndIsDefeatedOnce) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/northwest_heavy.pad");
  ASSERT_FALSE(script.empty());
  // Pictures count refreshes from the game's first (refresh 95).
  const std::vector<ts::GamePicturePixel> pixels = {
      {"grass where the boss's gauge will show, before the pen opens", 200, 590, 310, 0x588838},
      {"the tower's wall where the boss will stand, before the pen opens", 200, 250, 205, 0xC8C8B8},
      {"the boss's gauge, full", 600, 590, 310, 0xC0A8D8},
      {"the boss before the robot at the tower's foot, at his post", 600, 250, 205, 0xF8F8F8},
      {"the boss's gauge, lower, as the enraged boss charges", 2700, 590, 310, 0xB080C8},
      {"grass where the gauge was, the boss defeated", 3000, 590, 310, 0x407820},
  };
  std::vector<tsDiscChange> changes = {ts::YardGateFacingChange(141.0f)};
  changes = ts::JoinedChanges(
      changes, ts::YardCreaturesLeftOutChanges(ts::JoinedIds({10, 11, 12, 20, 1600, 1601}, ts::YardNorthWestPenIds())));
  changes = ts::JoinedChanges(changes, ts::YardPickupsOnlyChanges({}));
  changes.push_back({"MetaGame.tdb", "\t\tObjectId:       40\n\t\tNotDefault 0\n\t\tNotDefault 1\n",
                     "\t\tObjectId:       40\n\t\tNotDefault 0\n\t\tNotDefault 0.15\n"});
  changes.push_back({"configs/0_defs.tmd", "\"godModePlayer\" false", "\"godModePlayer\" true"});
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pixels, outputs, changes, nullptr, true);
  if (HasFatalFailure()) return;

  int refresh = -1, generated = 0, fights = 0, defeats = 0, deaths = 0, launches = 0;
  int enragedAt = -1, smokeOn = -1, smokeOff = -1, deathAt = -1, defeatAt = -1;
  float bossHealth = 0.0f;
  std::vector<Burst> bursts;
  // The refreshes at which the boss strikes the robot with its fist (its burst waits meanwhile).
  std::vector<int> bossMelee;
  // Each heavy soldier's health after each hit (by its generation id), and the refreshes at which the heavy
  // soldier (1701) resumes.
  std::map<unsigned, std::vector<std::pair<int, float>>> healthAfterHits;
  std::vector<int> soldierResumes;
  std::vector<float> missileRanges;
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    int id = 0, n = 0, of = 0, state = 0, weapon = 0;
    unsigned hit = 0;
    float x = 0, y = 0, d = 0;
    if (std::sscanf(line.c_str(), "frame %d", &refresh) == 1) continue;
    if (std::sscanf(line.c_str(), "gmCreatureGenerator: generator 1700 brings creature %d", &id) == 1) ++generated;
    if (std::sscanf(line.c_str(), "gmActorHeavyGrunt: %d boss fight starts, health %f", &id, &bossHealth) == 2) {
      ++fights;
      EXPECT_EQ(id, 1702) << line;
    }
    if (std::sscanf(line.c_str(), "gmActorHeavyGrunt: %d burst %d of %d at (%f, %f), target %f away", &id, &n, &of, &x,
                    &y, &d) == 6) {
      EXPECT_EQ(of, 4) << line;
      EXPECT_GT(d, 17.0f) << "never nearer: " << line;
      EXPECT_LT(d, 160.0f) << "never farther: " << line;
      bursts.push_back({refresh, id, n, d});
    }
    if (std::sscanf(line.c_str(), "gmActorHeavyGrunt: %d missiles at (%f, %f), target %f away", &id, &x, &y, &d) == 4) {
      EXPECT_EQ(id, 1702) << "the heavy soldier's missiles reach from 80, farther than it ever stands: " << line;
      missileRanges.push_back(d);
    }
    if (line.rfind("gmHomingMissileWeapon: a missile leaves", 0) == 0) ++launches;
    if (line == "gmCreatureHeavyGrunt: 1702 enraged" && enragedAt < 0) enragedAt = refresh;
    if (line.rfind("gmPunchCommand: 1702 strikes at ", 0) == 0) bossMelee.push_back(refresh);
    unsigned struck = 0;
    unsigned long long type = 0;
    if (std::sscanf(line.c_str(), "gmWeaponDirectCollisionHandler: creature %u of type 0x%llx struck, health %f", &struck,
                    &type, &d) == 3 &&
        type == 0x1000)
      healthAfterHits[struck].push_back({refresh, d});
    if (line.rfind("gmCreatureSystem: creature 1701 resumes at key ", 0) == 0) soldierResumes.push_back(refresh);
    if (std::sscanf(line.c_str(), "gmActorHeavyGrunt: 1702 smoke on %d", &n) == 1) {
      smokeOn = refresh;
      EXPECT_GT(n, 0) << line;
      EXPECT_LE(n, 50) << line;
    }
    if (line == "gmActorHeavyGrunt: 1702 smoke off") smokeOff = refresh;
    if (std::sscanf(line.c_str(), "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d)", &id, &state, &hit,
                    &weapon) == 4 &&
        id == 1702) {
      ++deaths;
      deathAt = refresh;
    }
    if (line == "gmActorHeavyGrunt: 1702 defeated: cinema CS_HeavyGruntDefeated") {
      ++defeats;
      defeatAt = refresh;
    }
  }
  EXPECT_EQ(generated, 2) << outputs[0];
  EXPECT_EQ(fights, 1) << "the boss is never suspended: its fight starts once";
  EXPECT_FLOAT_EQ(bossHealth, 900.0f * 0.15f);

  // Each soldier's bursts: shots 1 to 4 in turn, 0.6 s apart (0.45 s once the boss is enraged), a full burst
  // from each at least. The boss, never suspended, begins a burst only after the last one's fourth shot and
  // 2.7 s; the heavy soldier, suspended and resumed as the robot walks away and back, starts afresh with a
  // full burst each time its body is given back.
  std::map<int, std::vector<Burst>> byId;
  for (const Burst& b : bursts) byId[b.id].push_back(b);
  ASSERT_EQ(byId.size(), 2u) << outputs[0];
  for (const auto& [id, list] : byId) {
    int full = 0;
    for (std::size_t i = 1; i < list.size(); ++i) {
      const Burst& a = list[i - 1];
      const Burst& b = list[i];
      if (b.shot == 1) {
        if (id != 1702) continue;
        EXPECT_EQ(a.shot, 4) << id << " at " << b.refresh << ": a burst begins after the last one's fourth shot";
        EXPECT_GE(b.refresh - a.refresh, 2 * 81) << id << " at " << b.refresh << ": 2.7 s of recovery";
        continue;
      }
      EXPECT_EQ(b.shot, a.shot + 1) << id << " at " << b.refresh;
      full += b.shot == 4 ? 1 : 0;
      const bool enraged = id == 1702 && enragedAt >= 0 && a.refresh >= enragedAt;
      if (!enraged) EXPECT_GE(b.refresh - a.refresh, c_shotGap) << id << " at " << b.refresh;
    }
    EXPECT_GE(full, 1) << id;
  }
  // The enraged boss fires faster: two shots of a burst 0.45 s apart, unless it punched the robot between them.
  ASSERT_GE(enragedAt, 0) << outputs[0];
  int enragedGaps = 0;
  const std::vector<Burst>& boss = byId[1702];
  const auto meleeBetween = [&](int from, int to) {
    for (int at : bossMelee)
      if (at > from && at < to) return true;
    return false;
  };
  for (std::size_t i = 1; i < boss.size(); ++i)
    if (boss[i - 1].refresh >= enragedAt && boss[i].shot == boss[i - 1].shot + 1 &&
        !meleeBetween(boss[i - 1].refresh, boss[i].refresh)) {
      EXPECT_EQ(boss[i].refresh - boss[i - 1].refresh, c_enragedShotGap) << boss[i].refresh;
      ++enragedGaps;
    }
  EXPECT_GE(enragedGaps, 1);

  // The hurt lasts through a suspension: each soldier's health only falls from hit to hit, also across the
  // heavy soldier's suspension as the robot walks away and its resume as it comes back.
  int acrossAResume = 0;
  for (const auto& [struck, hits] : healthAfterHits)
    for (std::size_t i = 1; i < hits.size(); ++i) {
      EXPECT_LT(hits[i].second, hits[i - 1].second) << "creature " << struck << " at " << hits[i].first;
      for (int at : soldierResumes) acrossAResume += at > hits[i - 1].first && at < hits[i].first ? 1 : 0;
    }
  EXPECT_GE(acrossAResume, 1) << "a resume between two hits";

  ASSERT_GE(missileRanges.size(), 1u) << outputs[0];
  // (The line gives the distance to a hundredth: just beyond 55 reads 55.00.)
  for (float d : missileRanges) EXPECT_GE(d, 55.0f);
  EXPECT_EQ(launches, 2 * static_cast<int>(missileRanges.size())) << "both launchers in each volley";

  // Under half its health the boss smokes until it dies; then the cinema plays once.
  EXPECT_GE(smokeOn, enragedAt);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(defeats, 1) << "the defeat cinema runs once";
  EXPECT_GE(defeatAt, deathAt);
  EXPECT_GE(smokeOff, defeatAt);

  ts::ExpectGamePicturePixels(runs[0], pixels);
}

}  // namespace yardHeavyRunTest
