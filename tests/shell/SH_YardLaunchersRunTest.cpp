// The cannon and the impact gun on the yard (without its box pen), played headless. The soldiers fight the robot
// from the start, the light grunts volleying from their row. The robot walks right to the launchers' row (y = -10) and
// back onto the cannon (x = -2.5), steps towards the soldiers and holds R1 for its charge: the shell leaves at full
// charge and bursts among the grunts, whose blast kills grunt 10 and grunt 11 (who has stepped out towards the robot's
// right) and throws them up as rag dolls over its yellow dome; grunt 12, at the row's far end, stands beyond
// its reach, lives on and fires at the robot from the side. The robot then walks the row again, slowly, just
// onto the impact gun (x = -5), back towards the soldiers, and fires three shells, each bursting into eight
// pieces far down the yard, past grunt 12. Two runs hash alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace shYardLaunchersRunTest {

constexpr const char* kScript = R"(0 0 -
10 0 - 128 128 255 128
76 0 - 128 128 128 255
110 0 - 128 128 128 0
140 0 - 128 128 0 128
175 0 - 128 128 128 128
185 0 R1
285 0 -
300 0 - 128 128 255 128
360 0 - 128 128 128 190
445 0 - 128 128 128 128
455 0 - 128 128 128 0
490 0 - 128 128 0 128
540 0 - 128 128 128 128
555 0 R1
561 0 -
610 0 R1
616 0 -
670 0 R1
676 0 -
)";

TEST(YardLaunchersRun, TheCannonsBlastAndTheImpactGunsShrapnelKillTheGrunts) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : folders) {
    // The yard as shipped, but for the box pen's two soldiers: far off in the south-west they never come near,
    // but as they live they draw from the creatures' shared random numbers and move the row's fight.
    ASSERT_EQ(ts::YardDiscCopy(
                  folder, ts::YardCreaturesLeftOutChanges(ts::JoinedIds({1600, 1601}, ts::YardNorthWestPenIds())), true),
              "");
    folder.Write("launchers.pad", kScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) +
                       " --frames 1800 --pad-script launchers.pad --frame-hash --game-screenshot 578"
                       " --game-screenshot 612 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& out = outputs[0];

  // The cannon (0x8), then the impact gun (0x40); the robot wanders on after the last shell.
  const std::vector<std::string> taken = testsupport::LinesStartingWith(out, "gmPickupManager: companion");
  ASSERT_GE(taken.size(), 2u) << out;
  EXPECT_EQ(taken[0], "gmPickupManager: companion 8 to slot 0");
  EXPECT_EQ(taken[1], "gmPickupManager: companion 64 to slot 0");

  // Held for its charge, the cannon fires once at full charge; its blast grows from 2 to 8 among the grunts.
  EXPECT_EQ(testsupport::LinesStartingWith(out, "gmLauncherWeapon: Cannon releases a shot at charge 1.00").size(), 1u)
      << out;
  const std::vector<std::string> blasts = testsupport::LinesStartingWith(out, "gmLauncherImpactCannon: a blast at");
  ASSERT_EQ(blasts.size(), 1u) << out;
  float x = 0.0f, y = 0.0f, z = 0.0f, from = 0.0f, to = 0.0f;
  ASSERT_EQ(std::sscanf(blasts[0].c_str(), "gmLauncherImpactCannon: a blast at (%f, %f, %f) grows from %f to %f", &x,
                        &y, &z, &from, &to),
            5);
  EXPECT_GT(x, 9.0f);
  EXPECT_LT(std::fabs(y), 5.0f);
  EXPECT_FLOAT_EQ(from, 2.0f);
  EXPECT_FLOAT_EQ(to, 8.0f);
  std::vector<int> cannonDeaths;
  int impactGunDeaths = 0;
  for (const std::string& line : ts::OutputLines(out)) {
    int id = 0, state = 0, hit = 0, weapon = 0;
    if (std::sscanf(line.c_str(), "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d)", &id, &state, &hit,
                    &weapon) != 4)
      continue;
    if (weapon == 17 && hit == 0x10) {
      cannonDeaths.push_back(id);
      EXPECT_EQ(state, 2) << line << ": thrown as a rag doll";
    }
    if (weapon == 18) ++impactGunDeaths;
  }
  EXPECT_EQ(cannonDeaths, (std::vector<int>{10, 11})) << out;
  EXPECT_EQ(out.find("gmShadelingDeath: 12 dies"), std::string::npos) << "grunt 12 outlives the blast";
  EXPECT_GE(testsupport::LinesStartingWith(out, "gmCreatureLightGrunt: 12 volley ").size(), 5u)
      << "and goes on firing at the robot";
  EXPECT_EQ(impactGunDeaths, 0) << out << "the impact gun's shells fly on past him";

  // Every impact-gun shell bursts into eight pieces, in open air or on what it struck.
  const std::vector<std::string> bursts =
      testsupport::LinesStartingWith(out, "gmLauncherManager_ImpactGun: a shell bursts at");
  EXPECT_GE(bursts.size(), 2u) << out;
  for (const std::string& burst : bursts) EXPECT_NE(burst.find("into 8 pieces"), std::string::npos) << burst;

  // The cannon's blast among the grunts: its yellow dome fills the middle of the picture where the soldiers'
  // grey figures stood just before it, and grunt 11's rag doll is thrown up over the horizon at the right,
  // where the sky was.
  const ts::GamePicturePixel pixels[] = {
      {"a soldier before the blast", 578, 300, 240, 0x787878}, {"the blast's dome", 612, 300, 240, 0xF8F090},
      {"a soldier before the blast", 578, 320, 250, 0x787878}, {"the blast's dome", 612, 320, 250, 0xF8E888},
      {"the sky before the blast", 578, 540, 190, 0xB8D8F0},   {"grunt 11 thrown up", 612, 540, 190, 0x787878},
  };
  ts::ExpectGamePicturePixels(folders[0], std::vector<ts::GamePicturePixel>(std::begin(pixels), std::end(pixels)));

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_EQ(hashes[0].size(), 1800u);
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

}  // namespace shYardLaunchersRunTest
