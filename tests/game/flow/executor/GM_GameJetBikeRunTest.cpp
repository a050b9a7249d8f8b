// The jet bike in the headless game, on a copy of the sample disc that stands one behind the robot's start,
// facing -y (the bike's body and model in the level's animation data, its creature in the level's creatures), and leaves out
// the soldiers that would walk up to the robot. The robot runs back, jumps and comes down on it: the landing
// mounts the bike (movement state 22). R1 opens the throttle, R2 fires the bike's two guns in turn, and L1
// jumps the robot off the moving bike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/animation/TL_AnimConfig.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace gameJetBikeRunTest {

// Back (the left stick down) from frame 20, a jump at 33 that lands on the bike; throttle from 90, the guns
// with it from 105 to 135, the jump off at 145 with the throttle still open.
constexpr const char* kBikeScript = R"(0    0  -
20   0  -      128 128 128 255
33   0  L1     128 128 128 255
35   0  -      128 128 128 255
55   0  -
90   0  R1
105  0  R1+R2
135  0  R1
145  0  R1+L1
147  0  -
200  0  -
)";

// The bike's field labels and its instance (ObjectId 90) in the level (its type stands in the disc's creature
// dictionary).
constexpr const char* kBikeLabels = R"db(	~CreatureJetBike
	{
		"Position"
		"Orientation"
	}
}
~Instances
)db";
constexpr const char* kBikeInstance = R"db(	~CreatureJetBike
	{
		ObjectId:       90
		NotDefault -6 1 0
		NotDefault 0.7071068 0 0 -0.7071068
	}
	~CreatureWarpGate
	{
		ObjectId:       46)db";

// The sample disc with the bike; "" when done, else what went wrong.
std::string JetBikeDisc(const std::string& root) {
  const std::filesystem::path disc = ts::BuiltDisc();
  std::vector<tsDiscChange> changes = {
      {"Levels/Sample/creature.tdb", "}\n~Instances\n", kBikeLabels},
      {"Levels/Sample/creature.tdb", "\t~CreatureWarpGate\n\t{\n\t\tObjectId:       46", kBikeInstance}};
  // The soldiers that would walk up to the robot left out (each one's "Generate" off): one standing in the
  // bike's road would turn it wherever the shared generator's draws had taken it, since a soldier's body meets
  // the bike as a wall does.
  for (const tsDiscChange& change : tsSampleCreaturesLeftOut({31, 50, 60, 61, 62, 63})) changes.push_back(change);
  const std::string copied = tsCopyDiscWithChanges(disc, root, changes);
  if (!copied.empty()) return copied;
  // The bike's body joins both actor pools of the level's animation data, its model both lists of models.
  std::string config = ts::SampleDataFile("Levels/Sample/AnimConfig.txt");
  const std::string pool = "\t\t\tgmActorLightGrunt\n";
  int pools = 0;
  for (std::size_t at = config.find(pool); at != std::string::npos; at = config.find(pool, at + pool.size() + 1)) {
    config.insert(at + pool.size(), "\t\t\tgmActorJetBike\n");
    ++pools;
  }
  if (pools != 2) return "the animation data has " + std::to_string(pools) + " actor pools, not 2";
  // And its model joins both lists of models.
  const std::string models = "\t\t\tWalker.zip\n";
  int lists = 0;
  for (std::size_t at = config.find(models); at != std::string::npos; at = config.find(models, at + models.size() + 1)) {
    config.insert(at + models.size(), "\t\t\tJetBike.zip\n");
    ++lists;
  }
  if (lists != 2) return "the animation data has " + std::to_string(lists) + " lists of models, not 2";
  const std::filesystem::path stage = std::filesystem::path(root) / "stage-anim" / "Levels" / "Sample";
  std::filesystem::create_directories(stage);
  std::ofstream(stage / "AnimConfig.gbin", std::ios::binary) << tl::ConvertAnimConfig(config, true);
  const std::string command = "cd '" + (std::filesystem::path(root) / "stage-anim").string() + "' && zip -q '" +
                              (std::filesystem::path(root) / "GMD" / "gmd.zip").string() +
                              "' Levels/Sample/AnimConfig.gbin";
  if (std::system(command.c_str()) != 0) return "failed: " + command;
  return "";
}

// What happened in order: "state A B" for the robot's movement states, "gun N" for the bike's shots.
std::vector<std::string> JetBikeRunEvents(const std::string& output) {
  std::vector<std::string> events;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    int from = 0;
    int to = 0;
    int gun = 0;
    if (std::sscanf(line.c_str(), "gmMorphonActor: movement state %d -> %d", &from, &to) == 2)
      events.push_back("state " + std::to_string(from) + " " + std::to_string(to));
    else if (std::sscanf(line.c_str(), "gmActorJetBike: gun %d fires", &gun) == 1)
      events.push_back("gun " + std::to_string(gun));
  }
  return events;
}

TEST(GameJetBike, TheRobotJumpsOntoTheBikeRidesItFiresBothGunsInTurnAndJumpsOff) {
  tsTempDataRoot folder;
  ASSERT_EQ(JetBikeDisc(folder.Folder()), "");
  folder.Write("bike.pad", kBikeScript);
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " --pad-script bike.pad --game-screenshot 230 2>&1";
  tsGameRun run;
  run.status = testsupport::RunCommand(command, run.output);
  ASSERT_EQ(run.status, 0) << run.output;

  const std::vector<std::string> events = JetBikeRunEvents(run.output);
  // Walk, jump, fall onto the bike and ride it; two shots from each gun, left first; then the jump off.
  const std::vector<std::string> expected = {"state 0 1", "state 1 3", "state 3 5", "state 5 22", "gun 0",
                                             "gun 1",     "gun 0",     "gun 1",     "state 22 3"};
  ASSERT_GE(events.size(), expected.size()) << run.output;
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + static_cast<long>(expected.size())), expected);

  // Off the bike again (game frame 230): the robot stands in the middle, its dark head over its grey body, on the
  // sunlit sand; nearer the camera the bike it left, its white-topped grey blocks across the bottom of the view;
  // the sky at both sides above, a box's shaded side at the left.
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-230.png", picture));
  const std::pair<std::pair<int, int>, std::uint32_t> pixels[] = {
      {{320, 160}, 0x383830}, {{320, 200}, 0x808080}, {{320, 260}, 0xE8D8C8}, {{320, 310}, 0xF8F8F8},
      {{330, 350}, 0x787878}, {{600, 150}, 0xB8D8F0}, {{100, 120}, 0xB8D8F0}, {{170, 230}, 0x685858},
  };
  for (const auto& [at, colour] : pixels)
    EXPECT_EQ(picture.At(at.first, at.second) & 0xFFFFFF, colour)
        << at.first << "," << at.second << ": 0x" << std::hex << (picture.At(at.first, at.second) & 0xFFFFFF);
}

}  // namespace gameJetBikeRunTest
