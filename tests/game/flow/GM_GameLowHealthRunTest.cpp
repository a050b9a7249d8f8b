// The health gauge's low-health beep in the running game: the robot stands in the lava until its health falls
// below 0.4, and the gauge beeps through the disc's own sound list, on a voice of its own, each beep quieter once
// the health stops falling. The game goes on and ends normally.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace gameLowHealthRunTest {

std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

struct Beep {
  int number = 0;
  float health = 0.0f, volume = 0.0f, pitch = 0.0f;
  unsigned int voice = 0;
};

// The robot runs south-east onto the lava patch and stands in it until the run ends.
constexpr const char* kStandInLavaScript = R"(0   0  -
20  0  -   128 128 255 0
82  0  -   128 128 128 128
)";

TEST(GameLowHealth, StandingInTheLavaTheGaugeBeepsAndTheGameGoesOn) {
  // The player alone: a soldier could push the robot out of the lava or shoot it first.
  tsTempDataRoot folder;
  folder.Write("lava.pad", kStandInLavaScript);
  ASSERT_EQ(tsCopyDiscWithChanges(
                ts::BuiltDisc(), folder.Folder(),
                {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
            "");
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " --frames 600 --pad-script lava.pad 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  EXPECT_EQ(output.find("does not define"), std::string::npos) << output;
  EXPECT_EQ(output.find("no loaded tone library has \"AlertLight\""), std::string::npos) << "the beep is heard";
  ASSERT_EQ(Lines(output, "gmMorphonActor: into lava at ").size(), 1u) << output;

  std::vector<Beep> beeps;
  for (const std::string& line : Lines(output, "gmHeliantHealthComponent: low-health beep ")) {
    Beep beep;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d at health %f, volume %f, pitch %f, voice %u", &beep.number, &beep.health,
                          &beep.volume, &beep.pitch, &beep.voice),
              5)
        << line;
    beeps.push_back(beep);
  }
  ASSERT_GE(beeps.size(), 3u) << output;
  for (std::size_t i = 0; i < beeps.size(); ++i) {
    SCOPED_TRACE("beep " + std::to_string(i + 1));
    EXPECT_EQ(beeps[i].number, static_cast<int>(i + 1));
    EXPECT_LT(beeps[i].health, 0.4f);
    EXPECT_NE(beeps[i].voice, 0u) << "the one-shot player gave the beep a voice";
    if (i > 0) EXPECT_GT(beeps[i].voice, beeps[i - 1].voice) << "a new voice for each beep";
  }
  EXPECT_FLOAT_EQ(beeps.front().volume, 0.6f) << "the first beep at the starting volume";
  // Once the health stops falling each beep is a step quieter.
  EXPECT_NEAR(beeps.back().volume, beeps[beeps.size() - 2].volume - 0.1f, 1e-4f);
}

}  // namespace gameLowHealthRunTest
