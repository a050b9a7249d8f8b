// The sample level's squad of light soldiers punching the robot, played headless with the punch's pad script
// (tests/game/enemies/punch.pad): the robot walks in among the soldiers that close on it and they punch, each
// punch a real strike on "wave" whose sphere turns on at the soldier's raised right hand. A strike that
// reaches the robot takes melee type 3's first blow (8, a light hit) off its health while the sphere is on;
// the soldiers' spheres that meet a friend beside them spare him. Pictures of a strike and of its blow; two
// runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int c_frames = 900;
// Game frames of a strike that lands: the soldier beside the robot raises his fist (the sight's ring still
// blue) and two frames later the blow lands (the ring red). Looked at.
constexpr int c_strikeShot = 515;
constexpr int c_blowShot = 517;
// A strike's sphere meets the robot within this many frames of turning on.
constexpr int c_reachFrames = 3;

TEST(SquadPunch, TheSoldiersStrikeTheRobotWithTheirFistsAndSpareTheirFriends) {
  const std::string script = ts::CheckoutFile("tests/game/enemies/punch.pad");
  ASSERT_FALSE(script.empty());
  tsTempDataRoot runs[2];
  std::vector<std::string> commands, outputs;
  for (tsTempDataRoot& folder : runs) {
    folder.Write("run.pad", script);
    commands.push_back("cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                       "' --no-intro --headless --frames " + std::to_string(c_frames) +
                       " --frame-hash --pad-script run.pad --game-screenshot " + std::to_string(c_strikeShot) +
                       " --game-screenshot " + std::to_string(c_blowShot) + " 2>&1");
  }
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0].substr(0, 2000);
  ASSERT_EQ(statuses[1], 0) << outputs[1].substr(0, 2000);

  int frame = -1, firstGameFrame = -1, strikes = 0, blows = 0, spared = 0, bolts = 0;
  int strikeFrame = -2;
  float health = 100.0f, struckOff = 0.0f;
  std::vector<int> blowFrames;
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    int n = 0, id = 0, hitType = 0, weapon = 0, melee = 0, blow = 0;
    unsigned long long type = 0;
    float x = 0, y = 0, z = 0, amount = 0, left = 0, before = 0, after = 0;
    if (std::sscanf(line.c_str(), "frame %d", &n) == 1) frame = n;
    if (std::sscanf(line.c_str(), "first game frame at refresh %d", &n) == 1) firstGameFrame = n;
    if (std::sscanf(line.c_str(), "gmPunchCommand: %d strikes at %f %f %f", &id, &x, &y, &z) == 4) {
      ++strikes;
      EXPECT_TRUE(id == 60 || id == 61 || id == 62) << line;
      EXPECT_NEAR(z, 2.04f, 0.05f) << "at the raised hand, above the shoulders: " << line;
      strikeFrame = frame;
    }
    if (std::sscanf(line.c_str(),
                    "gmMeleeAreaDamageCollisionHandler: melee %d blow %d of %f (hit type %d) on creature type 0x%llx, "
                    "health %f -> %f",
                    &melee, &blow, &amount, &hitType, &type, &before, &after) == 7) {
      EXPECT_EQ(type, 0x2u) << "only the robot is struck: " << line;
      EXPECT_EQ(melee, 3) << line;
      EXPECT_EQ(amount, 8.0f) << "melee type 3's first blow: " << line;
      EXPECT_EQ(hitType, 2) << "a light hit: " << line;
      EXPECT_NEAR(after, before - 8.0f, 1e-3f) << line;
      EXPECT_GE(frame, strikeFrame) << line;
      EXPECT_LE(frame, strikeFrame + c_reachFrames) << "while the sphere is on: " << line;
      blowFrames.push_back(frame);
    }
    if (std::sscanf(line.c_str(), "gmMeleeAreaDamageCollisionHandler: melee 3 spares creature type 0x%llx", &type) ==
        1) {
      EXPECT_EQ(type, 0x400u) << "a light soldier beside the striker: " << line;
      ++spared;
    }
    if (std::sscanf(line.c_str(), "gmMorphonCreature: takes %f (hit type 0x%x, weapon type %d); health %f", &amount,
                    &hitType, &weapon, &left) == 4) {
      EXPECT_NEAR(left, health - amount, 1e-3f) << line;
      health = left;
      if (weapon == 3) {
        ++blows;
        struckOff += amount;
      } else {
        EXPECT_EQ(weapon, 29) << "else only the soldiers' bolts: " << line;
        ++bolts;
      }
    }
  }
  EXPECT_GE(strikes, 10) << "the robot in among them";
  EXPECT_GE(blows, 3) << "the robot, in among them, is struck";
  EXPECT_EQ(blows, static_cast<int>(blowFrames.size())) << "each blow the robot felt was a fist's";
  EXPECT_EQ(struckOff, 8.0f * static_cast<float>(blows));
  EXPECT_GE(spared, 1) << "the fists met friends and spared them";
  EXPECT_GE(bolts, 1);
  ASSERT_GE(firstGameFrame, 0);
  EXPECT_NE(std::find(blowFrames.begin(), blowFrames.end(), firstGameFrame + c_blowShot), blowFrames.end())
      << "the picture is of a blow";
  // The robot (white, before the camera), the striking soldier's grey on its right, the sight's ring.
  for (tsTempDataRoot& folder : runs) {
    for (const int shot : {c_strikeShot, c_blowShot}) {
      EXPECT_EQ(ts::GameScreenshotRgb(folder, shot, 200, 350), 0xF8F8F8u) << "the robot, picture " << shot;
      EXPECT_EQ(ts::GameScreenshotRgb(folder, shot, 380, 330), 0x787878u) << "the soldier, picture " << shot;
    }
    EXPECT_EQ(ts::GameScreenshotRgb(folder, c_strikeShot, 338, 213), 0x40B0E8u) << "the ring before the blow";
    EXPECT_EQ(ts::GameScreenshotRgb(folder, c_blowShot, 338, 213), 0xF03030u) << "the ring as it lands";
  }
  EXPECT_EQ(hashes[0].size(), static_cast<std::size_t>(c_frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

}  // namespace
