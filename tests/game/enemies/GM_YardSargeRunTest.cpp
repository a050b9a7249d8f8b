// The yard's north-west pen, played headless on a copy of the yard with its pens whose warp gate stands so that
// the robot arrives 17 from the sergeant, facing him (the row and the grenade soldier left out, so that only the
// pen fights), with the pad script tests/game/enemies/northwest_sarge.pad. The sergeant, his stealth suit off once
// he takes his squad into combat, duels the robot with the sword moves his goal draws (his sword jump, the
// barrage, the lunge with its thrust, the sword swing) and should raise his block, and once the robot's shots have
// cut his squad to a quarter he fires his flare and calls his generator, which lets two more soldiers out. His
// second sword jump is seen mid-leap with the trail of his blade. Two runs draw alike. On a copy where he stands
// alone and the robot arrives 60 from him (tests/game/enemies/northwest_sarge_roll.pad), his attack opens with a
// roll aside.
#include "foundation/maths/ML_Vector3D.h"
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace yardSargeRunTest {

constexpr int c_frames = 1800;
// A picture of the sergeant mid-leap in his second sword jump.
constexpr int c_leapPicture = 528;
// The jump leaves the ground this far into its clip.
constexpr float c_leapTime = 0.56f;

std::size_t Find(const std::string& output, const std::string& line, std::size_t from = 0) {
  return output.find(line, from);
}

// The game frame (counted as "--game-screenshot" counts them) during which the output reached `at`: the last
// refresh hashed before it, less the refresh of the game's first frame; -1 when either is missing.
int GameFrameAt(const std::string& output, std::size_t at) {
  const std::string first = "first game frame at refresh ";
  const std::size_t start = output.find(first);
  const std::size_t hash = output.rfind("\nframe ", at);
  if (start == std::string::npos || hash == std::string::npos || at == std::string::npos) return -1;
  return std::atoi(output.c_str() + hash + 7) - std::atoi(output.c_str() + start + first.size());
}

TEST(YardSargeRun, TheSergeantLeadingHisSquadUncloaksDuelsFlaresAndCallsHisReinforcements) {
  const std::string script = ts::CheckoutFile("tests/game/enemies/northwest_sarge.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<tsDiscChange> changes = ts::YardSargePenRunChanges();
  // Pictures of the fight (looked at): the robot arrived, the pen's soldiers before it, grass where the sergeant
  // will fight; the sergeant before the robot, his sword swept across in a trail of streaks; the sergeant back
  // beside the robot at its right after his second leap; the sergeant knocked down at the robot's right after his
  // call.
  const std::vector<ts::GamePicturePixel> pictures = {
      {"grass at the robot's right in a soldier's circle shadow, before the sergeant comes", 60, 600, 300, 0x387020},
      {"the tower's face beyond the soldiers", 60, 405, 235, 0xD0D0B8},
      {"the sergeant before the robot, his sword raised", 380, 330, 150, 0xF8F8F8},
      {"the sky above the sergeant", 380, 320, 100, 0xB8D8F0},
      {"the sky at the right, the sergeant not yet there", 380, 590, 200, 0xB8D8F0},
      {"the sergeant beside the robot at its right after his leap", 568, 480, 300, 0xF8F8F8},
      {"his shoulders", 568, 470, 200, 0xF8F8F8},
      {"the sergeant knocked down at the robot's right after his call", 1300, 540, 240, 0xF8F8F8},
      {"the sky above him", 1300, 300, 100, 0xB8D8F0},
      // Mid-leap in his second sword jump, at the robot's right: his body, and the trail his blade draws up
      // from his hand against the sky, warm at the hilt and fainter above, the sky clear on either side.
      {"the sergeant mid-leap", c_leapPicture, 515, 225, 0xF8F8F8},
      {"his sword's trail at the hilt", c_leapPicture, 551, 172, 0xF8E0B8},
      {"the trail further up the blade", c_leapPicture, 548, 156, 0xF8E0B0},
      {"the trail's faint upper part", c_leapPicture, 556, 124, 0xB8C8C8},
      {"the sky left of the trail", c_leapPicture, 530, 140, 0xB8D8F0},
      {"the sky right of the trail", c_leapPicture, 575, 140, 0xB8D8F0}};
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
  ASSERT_EQ(statuses[0], 0) << outputs[0].substr(0, 3000);
  ASSERT_EQ(statuses[1], 0) << outputs[1].substr(0, 3000);
  const std::string& output = outputs[0];
  if (const char* keep = std::getenv("ROBOTS_KEEP_SARGE_RUN")) {
    std::FILE* f = std::fopen((std::string(keep) + "/output.txt").c_str(), "w");
    if (f != nullptr) {
      std::fputs(output.c_str(), f);
      std::fclose(f);
    }
    std::filesystem::copy(runs[0].Folder(), std::string(keep) + "/copy",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    for (const auto& entry : std::filesystem::directory_iterator(runs[0].Folder()))
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(), std::string(keep) + "/" + entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
  }
  // The sergeant's road: his suit off as he leads his squad into combat, the duel with his sword moves as his
  // goal draws them (the sword jump, the barrage, the lunge and its thrust, the sword swing), then at a quarter of
  // his squad the flare and the call, once, and the duel again.
  std::size_t at = 0;
  for (const char* line :
       {"gmCreatureSarge.cloak 1750 off (leading his squad), health ", "gmCreatureAI.squad 1750 leads squad 7 into combat\n",
        "gmCreatureSarge.goal 1750 melee ", "gmAIGoal_SargeMelee: 1750 strikes with command 35\n",
        "gmMeleeSwordJumpCommand: 1750 leaps for ", "gmMeleeSwordJumpCommand: 1750 lands\n",
        "gmAIGoal_SargeMelee: 1750 strikes with command 38\n", "gmMeleeBarrageCommand: 1750 starts a barrage\n",
        "gmMeleeBarrageCommand: 1750 strike 1\n", "gmMeleeBarrageCommand: 1750 strike 2\n",
        "gmMeleeBarrageCommand: 1750 strike 3\n", "gmAIGoal_SargeMelee: 1750 strikes with command 32\n",
        "gmMeleeSwordLungeCommand: 1750 lunges for ", "gmMeleeSwordLungeCommand: 1750 thrusts home\n",
        "gmAIGoal_SargeMelee: 1750 strikes with command 34\n", "gmPunchCommand: 1750 strikes at ",
        "gmPunchCommand: 1750 swings, sound 364 ", "gmCreatureSarge.reinforcements 1750 calls with 1 of 4 left\n",
        "gmCreatureSarge.goal 1750 reinforcements ", "gmSignalFlareCommand: 1750 fires a flare at ",
        "gmCreatureGenerator: generator 1760 brings creature 1762\n",
        "gmCreatureGenerator: generator 1760 brings creature 1761\n",
        "gmCommand_TriggerLinkedCreatures: 1750 calls generator 1760\n", "gmCreatureSarge.goal 1750 melee ",
        "gmMeleeBarrageCommand: 1750 starts a barrage\n"}) {
    const std::size_t next = Find(output, line, at);
    ASSERT_NE(next, std::string::npos) << "after " << at << ": " << line;
    at = next;
  }
  // (His block needs three or four of the robot's hits counted while he duels, which this short duel never gives:
  // the yard's road, where he duels the robot all the way south, shows it.)
  int calls = 0, flares = 0;
  for (const std::string& line : ts::OutputLines(output)) {
    if (line.rfind("gmCreatureSarge.reinforcements 1750 ", 0) == 0) ++calls;
    if (line.rfind("gmSignalFlareCommand: 1750 ", 0) == 0) ++flares;
  }
  EXPECT_EQ(calls, 1) << "the call comes once";
  EXPECT_EQ(flares, 1);
  // The leap's picture: after his second jump has left the ground (its start and 0.56 s of 60 refreshes a
  // second), before it lands.
  const std::size_t secondLeap = Find(output, "gmMeleeSwordJumpCommand: 1750 leaps for ",
                                      Find(output, "gmMeleeSwordJumpCommand: 1750 lands\n") + 1);
  const std::size_t secondLanding = Find(output, "gmMeleeSwordJumpCommand: 1750 lands\n", secondLeap);
  ASSERT_NE(secondLanding, std::string::npos);
  const int leapFrame = GameFrameAt(output, secondLeap);
  ASSERT_GE(leapFrame, 0);
  EXPECT_GT(c_leapPicture, leapFrame + static_cast<int>(c_leapTime * 60.0f)) << "off the ground";
  EXPECT_LT(c_leapPicture, GameFrameAt(output, secondLanding)) << "not yet landed";
  ts::ExpectGamePicturePixels(runs[0], pictures);
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  EXPECT_EQ(hashes[0].size(), static_cast<std::size_t>(c_frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

}  // namespace yardSargeRunTest

namespace yardSargeRunTest {

// The sergeant alone: his squad's soldiers, his generator with its soldiers and the trigger on his squad left out,
// and his own record without its squad; the robot arrives 60 from him, facing him (the gate moved along the line
// on which it arrives 17 from him in the pen's runs).
std::vector<tsDiscChange> SargeAloneFarChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  std::vector<tsDiscChange> changes = {
      {file, "\t\tNotDefault -14 0 0\n\t\tNotDefault 1 0 0 0\n", "\t\tNotDefault 12.94 -16.0 0\n\t\tNotDefault 0.4579 0 0 0.8890\n"},
      {file,
       "\t\tObjectId:       1750\n\t\tNotDefault -30 44 0\n\t\tNotDefault 0.8838 0 0 -0.4679\n\t\tNotDefault true\n"
       "\t\tNotDefault true\n\t\tNotDefault 7\n",
       "\t\tObjectId:       1750\n\t\tNotDefault -30 44 0\n\t\tNotDefault 0.8838 0 0 -0.4679\n\t\tNotDefault true\n"
       "\t\tNotDefault true\n\t\tDefault\n"}};
  // Awake with the robot 60 off (his kind's suspension range 100, not 40).
  changes.push_back({"creature.tmd",
                     "\"Health\" 150 \"Slider(0.000000,1000.000000)\"\n\t\tFloat \"False\" \"SuspensionRange\" 40 ",
                     "\"Health\" 150 \"Slider(0.000000,1000.000000)\"\n\t\tFloat \"False\" \"SuspensionRange\" 100 "});
  std::vector<int> out = {10, 11, 12, 20};
  for (int id : ts::YardFlyersPenIds()) out.push_back(id);
  for (int id : ts::YardSargePenIds())
    if (id != 1750) out.push_back(id);
  changes = ts::JoinedChanges(changes, ts::YardCreaturesLeftOutChanges(out));
  return ts::JoinedChanges(changes, ts::YardHeavyPenLeftOutChanges());
}

// Alone, he leads no squad: seeing the robot 60 off he takes up his attack, whose opening (the robot beyond 50)
// fires a burst and rolls him 15 to 25 aside, out of its line, and he rolls there whole before the robot, come
// within his melee range, draws his melee. (His stealth suit is on throughout, so no picture shows the roll.)
TEST(YardSargeRun, AloneAndFarFromTheRobotHeOpensHisAttackWithARollAside) {
  const std::string script = ts::CheckoutFile("tests/game/enemies/northwest_sarge_roll.pad");
  ASSERT_FALSE(script.empty());
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, 420, {}, outputs, SargeAloneFarChanges(), ts::YardHeavyPoolLeftOut, true);
  const std::string& output = outputs[0];
  const std::size_t attack = Find(output, "gmCreatureSarge.goal 1750 attack ");
  const std::size_t roll = Find(output, "gmTumbleRollCommand: 1750 rolls ", attack);
  const std::size_t stop = Find(output, "gmTumbleRollCommand: 1750 stops rolling in state 4 at (", roll);
  const std::size_t melee = Find(output, "gmCreatureSarge.goal 1750 melee ", stop);
  ASSERT_NE(attack, std::string::npos) << output.substr(0, 3000);
  ASSERT_NE(roll, std::string::npos) << "his attack's opening rolls him";
  ASSERT_NE(stop, std::string::npos) << "the roll ends of itself";
  EXPECT_NE(melee, std::string::npos);
  mlVector3D end, at;
  ASSERT_EQ(std::sscanf(output.c_str() + output.find(" to (", roll), " to (%f, %f, %f)", &end.x, &end.y, &end.z), 3);
  ASSERT_EQ(std::sscanf(output.c_str() + stop, "gmTumbleRollCommand: 1750 stops rolling in state 4 at (%f, %f, %f)",
                        &at.x, &at.y, &at.z),
            3);
  const mlVector3D start(-30.0f, 44.0f, 0.0f);
  const float aside = (end - start).Magnitude();
  EXPECT_GE(aside, 15.0f) << "15 to 25 aside";
  EXPECT_LE(aside, 25.0f);
  // Across the line to the robot, which stands 60 off along (0.57, -0.82).
  EXPECT_LT(std::abs((end - start) * mlVector3D(0.57f, -0.82f, 0.0f)), 0.1f * aside);
  EXPECT_LT((at - end).Magnitude(), 2.5f) << "he rolls most of the way to its end";
  EXPECT_GT((at - start).Magnitude(), 0.8f * aside);
}

}  // namespace yardSargeRunTest
