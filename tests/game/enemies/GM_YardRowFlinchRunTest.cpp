// The row of light soldiers in the yard fighting, played headless on a copy of the yard without its grenade
// soldier, with the row's flinch pad script (tests/game/enemies/row_flinch.pad): the robot's gun strikes the
// soldiers from the front, its companion's from the row's flank, and each soldier struck while it fights
// flinches with the clip of the side the shot came from, read back from where the shooter stood and where the
// soldier faced: "IMPACTFRONT" (12), "IMPACTREAR" (13), "IMPACTL" (14) or "IMPACTR" (15). Fighting, the soldiers
// face the robot, so the companion's shots, from (5, 5), come from their right; a soldier that has come in past
// the robot, facing away from the companion, is struck from behind. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace yardRowFlinchRunTest {

constexpr int kFront = 12, kRear = 13, kLeft = 14, kRight = 15;

struct Point {
  float x = 0, y = 0;
};

// A strike's choice of clip, with where the shooter stood.
struct Pick {
  int clip = -1;
  bool byRobotSide = false;
  std::string shooter, line;
};

// The clip of the side a shooter at `from` stands on, for a soldier at `at` facing `facing`; -1 within 4° of
// a quarter's edge, where the shot's own line (from the gun, not the shooter's feet) may fall either way.
int SideClip(Point at, Point facing, Point from) {
  float bx = from.x - at.x, by = from.y - at.y;
  const float length = std::hypot(bx, by);
  const float f = std::hypot(facing.x, facing.y);
  if (length < 0.01f || f < 0.01f) return -1;
  bx /= length;
  by /= length;
  const float degrees = std::acos((facing.x * bx + facing.y * by) / f) * 180.0f / 3.14159265f;
  if (std::fabs(degrees - 45.0f) < 4.0f || std::fabs(degrees - 135.0f) < 4.0f) return -1;
  if (degrees < 45.0f) return kFront;
  if (degrees > 135.0f) return kRear;
  // On the soldier's right when the bearing turns clockwise from its facing.
  return facing.x * by - facing.y * bx < 0.0f ? kRight : kLeft;
}

TEST(YardRowFlinch, EachSoldierStruckWhileItFightsFlinchesWithTheClipOfTheSideItWasShotFrom) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/row_flinch.pad");
  ASSERT_FALSE(script.empty());
  // Game frame 268 (pictures count refreshes, two a game frame), as soldier 10, the robot's target ahead, flinches
  // from the companion's shot on its right: it stands in its own figure against the sky.
  const std::vector<ts::GamePicturePixel> pixels = {
      {"soldier 10's chest", 536, 350, 235, 0x787878},
      {"soldier 10's legs", 536, 360, 270, 0x787878},
      {"the sky over soldier 10", 536, 350, 205, 0xB8D0E8},
      {"the grass beside soldier 10", 536, 300, 250, 0x488028},
  };
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, 900, pixels, outputs, {ts::YardGrenadierAwayChange()});
  if (HasFatalFailure()) return;

  Point robot, companion;
  bool companionSeen = false;
  std::string lastStrike;
  std::map<int, Pick> lastPick;
  int checked = 0;
  std::set<int> flinchClips, pickedClips;
  int robotFlinches = 0, companionFlinches = 0;
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    int state = 0, to = 0;
    float phase = 0, a = 0, b = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, z = 0;
    if (std::sscanf(line.c_str(), "gmMorphonActor.stride %d %f feet %f %f at %f %f %f %f", &state, &phase, &a, &b,
                    &x1, &y1, &x2, &y2) == 8)
      robot = {0.5f * (x1 + x2), 0.5f * (y1 + y2)};
    if (std::sscanf(line.c_str(), "gmSidekickActor: state %d -> %d at %f %f %f", &state, &to, &x1, &y1, &z) == 5) {
      companion = {x1, y1};
      companionSeen = true;
    }
    // The robot's gun is "MachineGun1", its companion's "MachineGun1S"; the soldiers fire "LaserLG".
    char weapon[32] = {};
    if (std::sscanf(line.c_str(), "gmMachineGunProjectile: %31s strikes", weapon) == 1 ||
        std::sscanf(line.c_str(), "gmEnergyBlastProjectile: %31s strikes", weapon) == 1)
      lastStrike = weapon;
    int id = 0, clip = 0;
    Point at, facing, along;
    if (std::sscanf(line.c_str(),
                    "gmShadelingMeleeHitReaction: %d at (%f, %f) facing (%f, %f) hit along (%f, %f) picks animation %d",
                    &id, &at.x, &at.y, &facing.x, &facing.y, &along.x, &along.y, &clip) == 8) {
      Pick pick{clip, false, lastStrike, line};
      if (lastStrike == "MachineGun1" || (lastStrike == "MachineGun1S" && companionSeen)) {
        pick.byRobotSide = true;
        pickedClips.insert(clip);
        const Point from = lastStrike == "MachineGun1" ? robot : companion;
        // The shot flew from the shooter to the soldier...
        float bx = at.x - from.x, by = at.y - from.y;
        const float length = std::hypot(bx, by);
        ASSERT_GT(length, 0.5f) << line;
        EXPECT_GT((along.x * bx + along.y * by) / length, 0.9f) << "from " << lastStrike << " at (" << from.x << ", "
                                                                 << from.y << "): " << line;
        // ...and the clip is that of the side it stood on.
        const int expected = SideClip(at, facing, from);
        if (expected != -1) {
          EXPECT_EQ(clip, expected) << "from " << lastStrike << " at (" << from.x << ", " << from.y << "): " << line;
          ++checked;
        }
      }
      lastStrike.clear();
      lastPick[id] = pick;
    }
    if (std::sscanf(line.c_str(), "gmAttackCommand: %d flinches with animation %d", &id, &clip) == 2) {
      ASSERT_TRUE(lastPick.count(id)) << "a flinch before any hit: " << line;
      const Pick& pick = lastPick[id];
      EXPECT_EQ(clip, pick.clip) << "the clip its latest hit picked: " << pick.line;
      if (pick.byRobotSide) {
        flinchClips.insert(clip);
        (pick.shooter == "MachineGun1" ? robotFlinches : companionFlinches) += 1;
      }
    }
  }
  EXPECT_GE(checked, 10) << outputs[0];
  // The robot's shots flinch the soldiers that face it from the front; its companion's, from the flank, on their
  // right. Soldier 12, come in past the robot and facing -y, picks the rear clip for the companion's shot (a
  // pick that comes while it cannot flinch).
  EXPECT_GT(robotFlinches, 0) << outputs[0];
  EXPECT_GT(companionFlinches, 0) << outputs[0];
  EXPECT_EQ(flinchClips, (std::set<int>{kFront, kRight})) << outputs[0];
  EXPECT_EQ(pickedClips, (std::set<int>{kFront, kRear, kRight})) << outputs[0];

  ts::ExpectGamePicturePixels(runs[0], pixels);
}

}  // namespace yardRowFlinchRunTest
