// The north-west pen's condition trigger, played headless on a copy of the yard with its pens whose warp gate
// stands so that the robot arrives 17 from the sergeant, facing him (the row, the grenade soldier, the flyers and
// the heavy soldiers left out), with the sergeant's pad script tests/game/enemies/northwest_sarge.pad: the robot
// fires at the squad. Once two of the squad's four soldiers are dead the trigger fires its event, once; it wakes
// the spawner, which lets out its two soldiers at its two spawn points. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace yardConditionTriggerRunTest {

constexpr int c_frames = 1800;

TEST(YardConditionTriggerRun, HalfTheSergeantsSquadDownTheTriggerWakesTheSpawnerOfTwoMoreSoldiers) {
  const std::string script = ts::CheckoutFile("tests/game/enemies/northwest_sarge.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<tsDiscChange> changes = ts::YardSargePenRunChanges();
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, {}, outputs, changes, ts::YardHeavyPoolLeftOut, true);
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // A soldier counts as dead once his death has played out (his limbs at rest): the trigger fires after the
  // second of the squad's four has, before the third.
  std::vector<std::size_t> deaths;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int id = 0;
    float seconds = 0.0f;
    if (std::sscanf(lines[i].c_str(), "gmShadelingDeath: %d limbs done after %f s", &id, &seconds) == 2 && id >= 1751 &&
        id <= 1754)
      deaths.push_back(i);
  }
  ASSERT_GE(deaths.size(), 2u) << outputs[0];
  const std::string fires = "gmCreatureConditionTrigger: trigger 1770 fires \"NorthWestSquadHalfDown\"";
  const std::size_t fired = ts::FindLine(lines, fires);
  ASSERT_LT(fired, lines.size()) << outputs[0];
  EXPECT_GT(fired, deaths[1]);
  if (deaths.size() > 2) EXPECT_LT(fired, deaths[2]);
  int firings = 0;
  for (const std::string& line : lines) firings += line == fires ? 1 : 0;
  EXPECT_EQ(firings, 1) << "once";
  // The spawner, woken by the event and not before, lets out both its soldiers, one at each spawn point.
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureSpawner: spawner 1771 "), ts::FindLine(lines, "gmCreatureSpawner: spawner 1771 ", fired))
      << "nothing spawned before the trigger";
  std::vector<std::string> places;
  for (int id : {1772, 1773}) {
    const std::size_t spawned = ts::FindLine(lines, "gmCreatureSpawner: spawner 1771 spawns creature " + std::to_string(id) + " at ", fired);
    ASSERT_LT(spawned, lines.size()) << id << "\n" << outputs[0];
    places.push_back(lines[spawned].substr(lines[spawned].rfind(" at ") + 4));
  }
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<std::string>{"-27.00 62.00 0.00", "-33.00 62.00 0.00"})) << outputs[0];
}

}  // namespace yardConditionTriggerRunTest
