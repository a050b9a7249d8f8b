// The yard's north-west pen, played headless on a copy of the yard with its pens whose warp gate stands so that
// the robot arrives 17 from the sergeant, facing him (the row and the grenade soldier left out, so that only the
// pen fights), with the pad script tests/game/enemies/northwest_sarge.pad. The sergeant, his stealth suit off once
// he takes his squad into combat, duels the robot with his sword (the thrust with its swing, the sword moves in
// turn) and blocks, and once the robot's shots have cut his squad to a quarter he fires his flare and calls his
// generator, which lets two more soldiers out. The robot turns on the way so that it sees the sergeant's sword
// trail from the side. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace yardSargeRunTest {

constexpr int c_frames = 1800;

std::size_t Find(const std::string& output, const std::string& line, std::size_t from = 0) {
  return output.find(line, from);
}

TEST(YardSargeRun, TheSergeantLeadingHisSquadUncloaksDuelsBlocksFlaresAndCallsHisReinforcements) {
  const std::string script = ts::CheckoutFile("tests/game/enemies/northwest_sarge.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<tsDiscChange> changes = ts::YardSargePenRunChanges();
  // Pictures of the fight (looked at): the robot arrived, the pen's soldiers before it, grass where the sergeant
  // will stand; the sergeant at the robot's right, his block raised; the robot turned to face him side-on, his
  // sword trail over the sky as his thrust sweeps up (seen from the side, not along the plane it sweeps); his
  // thrust; after his call.
  const std::vector<ts::GamePicturePixel> pictures = {
      {"grass at the robot's right in a soldier's circle shadow, before the sergeant comes", 60, 600, 300, 0x386820},
      {"the tower's face beyond the soldiers", 60, 405, 235, 0xD0D0B8},
      {"the sergeant beside the robot, his block raised", 380, 600, 300, 0xF8F8F8},
      {"the sergeant's shoulders", 380, 590, 200, 0xF8F8F8},
      {"the sky", 380, 320, 100, 0xB8D8F0},
      {"the sky where the sword trail will be, before the thrust", 460, 355, 20, 0xB8D8F0},
      {"the sword trail across the sky as the thrust sweeps up, pale over its blue", 480, 355, 20, 0xD0D8D0},
      {"the trail lower down, nearer the hilt, where its texture fades", 480, 345, 100, 0xB8D0D0},
      {"the sky beside the trail", 480, 380, 20, 0xB8D8F0},
      {"the sky on the trail's other side", 480, 330, 20, 0xB8D8F0},
      {"the sergeant, now ahead at the robot's left, as his thrust strikes", 568, 230, 300, 0xF8F8F8},
      {"the sergeant after his call", 1300, 230, 300, 0xF8F8F8}};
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
  // The sergeant's road: his suit off as he leads his squad into combat, the duel (a block, the thrust with its
  // swing, the sword moves in turn), then at a quarter of his squad the flare and the call, once.
  std::size_t at = 0;
  for (const char* line :
       {"gmCreatureSarge.cloak 1750 off (leading his squad), health ", "gmCreatureAI.squad 1750 leads squad 7 into combat\n",
        "gmCreatureSarge.goal 1750 melee ", "gmActorSarge.block 1750 raised at ", "gmActorSarge.block 1750 lowered at ",
        "gmPunchCommand: 1750 strikes at ", "gmPunchCommand: 1750 swings, sound 364 ",
        "gmMeleeSwordChargeCommand: 1750 charges for ", "gmMeleeFlankCommand: 1750 flanks left round ",
        "gmMeleeFlankCommand: 1750 strikes from the left\n", "gmMeleeBarrageCommand: 1750 starts a barrage\n",
        "gmMeleeBarrageCommand: 1750 strike 4, the heavy one\n", "gmCreatureSarge.reinforcements 1750 calls with 1 of 4 left\n",
        "gmCreatureSarge.goal 1750 reinforcements ", "gmSignalFlareCommand: 1750 fires a flare at ",
        "gmCreatureGenerator: generator 1760 brings creature 1762\n",
        "gmCreatureGenerator: generator 1760 brings creature 1761\n",
        "gmCommand_TriggerLinkedCreatures: 1750 calls generator 1760\n", "gmCreatureSarge.goal 1750 melee "}) {
    const std::size_t next = Find(output, line, at);
    ASSERT_NE(next, std::string::npos) << "after " << at << ": " << line;
    at = next;
  }
  int calls = 0, flares = 0;
  for (const std::string& line : ts::OutputLines(output)) {
    if (line.rfind("gmCreatureSarge.reinforcements 1750 ", 0) == 0) ++calls;
    if (line.rfind("gmSignalFlareCommand: 1750 ", 0) == 0) ++flares;
  }
  EXPECT_EQ(calls, 1) << "the call comes once";
  EXPECT_EQ(flares, 1);
  ts::ExpectGamePicturePixels(runs[0], pictures);
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  EXPECT_EQ(hashes[0].size(), static_cast<std::size_t>(c_frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

}  // namespace yardSargeRunTest
