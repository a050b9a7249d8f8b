// The light soldiers hit and knocked down in the yard, played headless on a copy of its image without the
// north-west pen (its sergeant and his men, its flyers and shield-arm soldier, its heavy soldiers). Shot from the front
// while they fight (the row's walk, tests/game/enemies/row.pad: the robot's blaster and its shots' splash strike
// the row), a soldier's attack gives way to the flinch its hit reaction chose by side: the front one. The robot
// walks right onto the launchers' row (y = -10) and back along it, taking each launcher it passes, and holds R1
// at the row of soldiers with the last one it took. The scrambler's bolts knock each soldier down, where its
// fight has taken it, as an animated fall: a light soldier has no knock-down animation, so each stands again at
// once. The dark vitrion's implosion pulls the first soldier down as a ragdoll; the implosion kills him, and his
// death takes the body from the knock-down.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace yardHitRunTest {

// The walk back ends on the dark vitrion (x = -7.5) or past it on the scrambler (x = -10).
std::string Script(int walkEnds) {
  return "0 0 -\n10 0 - 128 128 255 128\n76 0 - 128 128 128 255\n" + std::to_string(walkEnds) +
         " 0 - 128 128 128 128\n150 0 R1\n170 0 -\n";
}

TEST(YardHitRun, ShotSoldiersFlinchByTheSideHitAndScramblerBoltsAndADarkVitrionKnockThemDown) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[3];
  const int walkEnds[2] = {136, 129};
  std::vector<std::string> commands;
  for (int i = 0; i < 2; ++i) {
    folders[i].Write("knockdown.pad", Script(walkEnds[i]));
    commands.push_back(ts::YardWithoutNorthWestPenCommand(folders[i], "--frames 900 --pad-script knockdown.pad"));
  }
  const std::string row = ts::CheckoutFile("tests/game/enemies/row.pad");
  ASSERT_FALSE(row.empty());
  folders[2].Write("row.pad", row);
  commands.push_back(ts::YardWithoutNorthWestPenCommand(folders[2], "--frames 600 --pad-script row.pad"));
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];

  // Struck as it fights, a soldier of the row picks the flinch of the side it was struck from. (Between its volleys no
  // attack is running to give way, so the pick is read from the hit reaction itself.)
  const std::vector<std::string> flinches = testsupport::LinesStartingWith(outputs[2], "gmShadelingMeleeHitReaction: ");
  ASSERT_FALSE(flinches.empty()) << outputs[2];
  int fromTheFront = 0;
  for (const std::string& line : flinches) {
    int id = 0, animation = 0;
    float x = 0, y = 0, fx = 0, fy = 0, hx = 0, hy = 0;
    ASSERT_EQ(
        std::sscanf(line.c_str(),
                    "gmShadelingMeleeHitReaction: %d at (%f, %f) facing (%f, %f) hit along (%f, %f) picks animation %d",
                    &id, &x, &y, &fx, &fy, &hx, &hy, &animation),
        8)
        << line;
    EXPECT_TRUE(id >= 10 && id <= 12) << line;
    // Facing against the hit it is struck from the front ("IMPACTFRONT", 12); with it, from behind
    // ("IMPACTREAR", 13), as a friend's bolt from beyond the row strikes.
    const bool front = fx * hx + fy * hy < 0.0f;
    EXPECT_EQ(animation, front ? 12 : 13) << line;
    if (front) ++fromTheFront;
  }
  EXPECT_GT(fromTheFront, 0) << "the robot's shots strike the row from the front";

  // The scrambler (0x4000000) last: each soldier of the row falls and stands again.
  const std::vector<std::string> scrambler = ts::OutputLines(outputs[0]);
  const std::vector<std::string> taken = testsupport::LinesStartingWith(outputs[0], "gmPickupManager: companion");
  ASSERT_FALSE(taken.empty()) << outputs[0];
  EXPECT_EQ(taken.back(), "gmPickupManager: companion 67108864 to slot 0");
  // Each where its fight has taken it, a few steps at most from its place in the row (some 5 as its fight goes).
  const struct {
    int id;
    float x, y;
  } kRow[] = {{10, 10.0f, -2.0f}, {11, 12.0f, 0.0f}, {12, 14.0f, 2.0f}};
  for (const auto& soldier : kRow) {
    const std::string down = "gmKnockDownCommand: " + std::to_string(soldier.id) +
                             " knocked down in state 0 (hit type 0x400, weapon 22) at ";
    const std::string up = "gmKnockDownCommand: " + std::to_string(soldier.id) + " stands again from state 0";
    std::size_t fell = scrambler.size();
    for (std::size_t i = 0; i < scrambler.size(); ++i)
      if (scrambler[i].rfind(down, 0) == 0 && fell == scrambler.size()) fell = i;
    ASSERT_LT(fell, scrambler.size()) << down << "\n" << outputs[0];
    float x = 0.0f, y = 0.0f, z = 0.0f;
    ASSERT_EQ(std::sscanf(scrambler[fell].c_str() + down.size(), "%f %f %f", &x, &y, &z), 3) << scrambler[fell];
    EXPECT_LT(std::hypot(x - soldier.x, y - soldier.y), 6.0f) << scrambler[fell];
    EXPECT_FLOAT_EQ(z, 0.0f) << "on the grass: " << scrambler[fell];
    ASSERT_LT(fell + 1, scrambler.size());
    // The fall of a body without a knock-down animation ends at its first update: the next line of its
    // knock-down command stands it again, a few lines on (soldiers felled in one frame stand in the next).
    const std::string own = "gmKnockDownCommand: " + std::to_string(soldier.id) + " ";
    std::size_t next = scrambler.size();
    for (std::size_t i = fell + 1; i < scrambler.size() && next == scrambler.size(); ++i)
      if (scrambler[i].rfind(own, 0) == 0) next = i;
    ASSERT_LT(next, scrambler.size()) << up;
    EXPECT_EQ(scrambler[next], up);
    EXPECT_LT(next, fell + 8) << up;
  }

  // The dark vitrion (0x1000) last: the first soldier is pulled down as a ragdoll, then dies of the implosion.
  const std::vector<std::string> vitrion = ts::OutputLines(outputs[1]);
  const std::vector<std::string> vitrionTaken = testsupport::LinesStartingWith(outputs[1], "gmPickupManager: companion");
  ASSERT_FALSE(vitrionTaken.empty()) << outputs[1];
  EXPECT_EQ(vitrionTaken.back(), "gmPickupManager: companion 4096 to slot 0");
  std::vector<std::string> first;
  for (const std::string& line : vitrion)
    if (line.rfind("gmKnockDownCommand: 10 ", 0) == 0 || line.rfind("gmShadelingDeath: 10 dies", 0) == 0)
      first.push_back(line);
  ASSERT_GE(first.size(), 3u) << outputs[1];
  const std::string pulled = "gmKnockDownCommand: 10 knocked down in state 8 (hit type 0x1000, weapon 21) at ";
  ASSERT_EQ(first[0].rfind(pulled, 0), 0u) << first[0];
  float x = 0.0f, y = 0.0f, z = 0.0f;
  ASSERT_EQ(std::sscanf(first[0].c_str() + pulled.size(), "%f %f %f", &x, &y, &z), 3) << first[0];
  EXPECT_LT(std::hypot(x - 10.0f, y + 2.0f), 5.0f) << "where its fight has taken it: " << first[0];
  EXPECT_EQ(first[1], "gmKnockDownCommand: 10 stands again from state 8") << "the death ends the knock-down";
  EXPECT_EQ(first[2].rfind("gmShadelingDeath: 10 dies in state 3 (hit type 0x1000, weapon 21)", 0), 0u) << first[2];
}

}  // namespace yardHitRunTest
