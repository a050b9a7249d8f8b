// The wall pen's guerrillas (tests/game/enemies/wallpen_guerrillas.tdb), played headless on a copy of the yard
// without its other pens and the row of soldiers, with the pen's pad script
// (tests/game/enemies/wallpen_guerrillas.pad). The copy turns the warp gate so that the robot arrives at the
// centre facing the south wall, and gives the yard the guerrilla's model and actor pool.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace yardWallPenGuerrillasRunTest {

constexpr int c_frames = 900;

std::size_t Find(const std::vector<std::string>& lines, const std::string& head, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(head, 0) == 0) return i;
  return lines.size();
}

// The pen's block: its dictionary entry into the yard file's dictionary, its records before the pickups'.
std::vector<tsDiscChange> WallPenChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string block = ts::CheckoutFile("tests/game/enemies/wallpen_guerrillas.tdb");
  const std::string split = "~Instances\n";
  const std::size_t at = block.find(split);
  const std::size_t entry = block.find("\t~CreatureGuerrilla\n");
  if (at == std::string::npos || entry == std::string::npos || entry > at) return {{file, "(the pen's block)", ""}};
  const std::string dictionary = block.substr(entry, at - entry);
  const std::string records = block.substr(at + split.size());
  const std::string instances = "}\n~Instances\n";
  const std::string pickups = "\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n";
  return {{file, instances, dictionary + instances}, {file, pickups, records + pickups}};
}

// The guerrilla's model and actor pool into both blocks of the copy's animation data ("" when done).
std::string GuerrillaPoolAdded(const tsTempDataRoot& folder) {
  const std::string archive = folder.Folder() + "/GMD/gmd.zip";
  const std::string member = "Levels/Yard/AnimConfig.gtxt";
  const std::string stage = folder.Folder() + "/guerrilla";
  std::filesystem::create_directories(stage + "/Levels/Yard");
  if (std::system(("unzip -p '" + archive + "' '" + member + "' > '" + stage + "/" + member + "'").c_str()) != 0)
    return "no " + member;
  std::string text;
  {
    std::ifstream in(stage + "/" + member, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  int added = 0;
  for (const auto& [after, line] : {std::pair<std::string, std::string>{"\t\t\tJetSniper.zip\n", "\t\t\tGuerrilla.zip\n"},
                                    {"\t\t\tgmActorJetSniper\n", "\t\t\tgmActorGuerrilla\n"}}) {
    for (std::size_t at = text.find(after); at != std::string::npos; at = text.find(after, at + after.size() + line.size())) {
      text.insert(at + after.size(), line);
      ++added;
    }
  }
  if (added != 4) return member + ": " + std::to_string(added) + " lines added, not 4";
  std::ofstream(stage + "/" + member, std::ios::binary) << text;
  if (std::system(("cd '" + stage + "' && zip -q '" + archive + "' '" + member + "'").c_str()) != 0)
    return "cannot add " + member;
  std::system(("zip -q -d '" + archive + "' Levels/Yard/AnimConfig.gbin >/dev/null 2>&1").c_str());
  return "";
}

TEST(YardWallPenGuerrillas, ThePatrollingOneGallopsInAndRidesTheRobotTheStealthedOneSpringsOffTheWall) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/wallpen_guerrillas.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {};
  std::vector<tsDiscChange> changes = {ts::YardGateFacingChange(270.0f)};
  changes = ts::JoinedChanges(changes, ts::YardCreaturesLeftOutChanges({10, 11, 12, 20}));
  changes = ts::JoinedChanges(changes, WallPenChanges());
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, GuerrillaPoolAdded);
  if (HasFatalFailure()) return;
  ts::ExpectGamePicturePixels(runs[0], pictures);
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  EXPECT_LT(Find(lines, "gmCreatureGuerrilla: 1901 alert at ("), lines.size()) << outputs[0];
}

}  // namespace yardWallPenGuerrillasRunTest
