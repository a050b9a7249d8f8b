// Every switch of the game configuration is a road the game must be able to take: each Bool of the sample
// disc's "/configs/0_defs.tmd", flipped alone on a copy of the disc, plays the level headless for a few hundred
// refreshes and the program ends through its whole shutdown with status 0. The loading bar (the warp tunnel's
// switch off) is played to each end a player can reach: the host's frame count, Start + Select, and the pause
// menu's quit.
// (Before, a level that loaded behind the loading bar died at its end: the bar drew its last frames with
// pictures its executor had already deleted.)
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace shConfigSwitchRun {

constexpr const char* kConfig = "configs/0_defs.tmd";
// The run-time shutdown's last line: the program went all the way through its end.
constexpr const char* kShutdownEnd = "(after calling static destructors)";

struct Switch {
  std::string label;
  bool value;
};

// The Bool entries of the sample configuration, with the values the disc gives them.
std::vector<Switch> BoolSwitches() {
  std::vector<Switch> switches;
  std::istringstream lines(ts::SampleDataFile(kConfig));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string type, fallback, label, value;
    if (!(words >> type >> fallback >> label >> value) || type != "Bool") continue;
    switches.push_back({label, value == "true"});
  }
  return switches;
}

std::string Entry(const Switch& entry, bool value) {
  return "\"" + entry.label.substr(1, entry.label.size() - 2) + "\" " + (value ? "true" : "false");
}

// A disc copy with the switches given their new values.
struct FlippedDisc {
  explicit FlippedDisc(const std::vector<tsDiscChange>& changes) {
    error = tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(), changes);
  }
  tsTempDataRoot folder;
  std::string error;
};

tsDiscChange Flip(const Switch& entry) {
  return {kConfig, Entry(entry, entry.value), Entry(entry, !entry.value)};
}

TEST(ConfigSwitchRun, EachBoolSwitchFlippedAlonePlaysTheLevelAndEndsWithStatusZero) {
  const std::vector<Switch> switches = BoolSwitches();
  ASSERT_GE(switches.size(), 30u) << "the sample configuration's Bools";
  // A few runs side by side at a time: each holds a copy of the disc.
  constexpr std::size_t kSideBySide = 3;
  for (std::size_t first = 0; first < switches.size(); first += kSideBySide) {
    std::vector<std::unique_ptr<FlippedDisc>> discs;
    std::vector<std::string> commands;
    for (std::size_t i = first; i < switches.size() && i < first + kSideBySide; ++i) {
      discs.push_back(std::make_unique<FlippedDisc>(std::vector<tsDiscChange>{Flip(switches[i])}));
      ASSERT_EQ(discs.back()->error, "") << switches[i].label;
      commands.push_back(ts::GameOnDiscCopyCommand(discs.back()->folder) + " --frames 400 2>&1");
    }
    std::vector<std::string> outputs;
    const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
    for (std::size_t k = 0; k < commands.size(); ++k) {
      const Switch& flipped = switches[first + k];
      SCOPED_TRACE(flipped.label + (flipped.value ? " false" : " true"));
      EXPECT_EQ(statuses[k], 0) << outputs[k];
      EXPECT_NE(outputs[k].find(kShutdownEnd), std::string::npos) << outputs[k];
      // Without the game's executor there is no level to play; every other flip plays it.
      if (flipped.label != "\"runInGame\"") {
        EXPECT_NE(outputs[k].find("first game frame at refresh"), std::string::npos) << outputs[k];
      }
    }
  }
}

// The ends of a level played behind the loading bar: the host's frame count, Start + Select, and the pause
// menu's "Quit game" answered "Yes". The glare's switch stays on beside the bar's.
TEST(ConfigSwitchRun, BehindTheLoadingBarTheLevelEndsWithStatusZeroAtEachEnd) {
  FlippedDisc disc({{kConfig, "\"warpGateTransition\" true", "\"warpGateTransition\" false"}});
  ASSERT_EQ(disc.error, "");
  struct End {
    const char* what;
    const char* script;
    int frames;
    // The program ends before the host's frame count (the post-game times out after the game).
    bool endsByItself;
    // The walker arrives this many times: a quit level starts again, since no front end is there to go to.
    int arrivals;
  };
  const End ends[] = {
      {"the frame count", "0 0 -\n", 500, false, 1},
      {"Start + Select", "0 0 -\n60 0 Start+Select\n", 900, true, 1},
      // Start opens the pause menu; Down four times reaches "Quit game"; Cross asks; Up and Cross answer "Yes".
      {"the pause menu's quit",
       "0 0 -\n30 0 Start\n32 0 -\n80 0 Down\n82 0 -\n90 0 Down\n92 0 -\n100 0 Down\n102 0 -\n110 0 Down\n"
       "112 0 -\n120 0 Cross\n122 0 -\n160 0 Up\n162 0 -\n170 0 Cross\n172 0 -\n",
       1300, false, 2},
  };
  std::vector<std::string> commands;
  for (std::size_t i = 0; i < std::size(ends); ++i) {
    const std::string script = "end" + std::to_string(i) + ".pad";
    disc.folder.Write(script, ends[i].script);
    commands.push_back(ts::GameOnDiscCopyCommand(disc.folder) + " --frames " + std::to_string(ends[i].frames) +
                       " --pad-script " + script + " --frame-hash 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (std::size_t i = 0; i < std::size(ends); ++i) {
    SCOPED_TRACE(ends[i].what);
    EXPECT_EQ(statuses[i], 0) << outputs[i];
    EXPECT_NE(outputs[i].find(kShutdownEnd), std::string::npos) << outputs[i];
    EXPECT_EQ(testsupport::LinesStartingWith(outputs[i], "gmMorphonCreature: arrives through warp gate").size(),
              static_cast<std::size_t>(ends[i].arrivals));
    const std::size_t shown = testsupport::LinesStartingWith(outputs[i], "frame ").size();
    if (ends[i].endsByItself) {
      EXPECT_LT(shown, static_cast<std::size_t>(ends[i].frames));
    } else {
      EXPECT_EQ(shown, static_cast<std::size_t>(ends[i].frames));
    }
  }
}

}  // namespace shConfigSwitchRun
