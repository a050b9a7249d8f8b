// The health gauge's low-health beep in the running game: the robot stands in the lava until its health falls
// below 0.4, and the gauge beeps through the disc's own sound list, on a voice of its own, each beep quieter once
// the health stops falling; the beep is in the mix. The game goes on and ends normally.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WavSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
  // The player alone (a soldier could push the robot out of the lava or shoot it first), twice side by side: as
  // built, and with the beep's tone one that no tone library holds, so the beep plays silence.
  const tsDiscChange playerOnly{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"",
                                "\"spawnCreatures\" \"PlayerOnly\""};
  const std::string beepEntry =
      "~HUD_LowHealth\n\t{\n\t\tMinDist:        1\n\t\tVolume:         0.7\n\t\tMinPitchBend:   1.2\n"
      "\t\tMaxPitchBend:   1.2\n\t\tStem:           2\n\t\tParent:         \"None\"\n\t\t";
  const tsDiscChange silentBeep{"soundlst.txt", beepEntry + "\"AlertLight\"", beepEntry + "\"NoSuchTone\""};
  const std::vector<tsDiscChange> changes[2] = {{playerOnly}, {playerOnly, silentBeep}};
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (int i = 0; i < 2; ++i) {
    folders[i].Write("lava.pad", kStandInLavaScript);
    ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folders[i].Folder(), changes[i]), "");
    commands.push_back(ts::GameOnDiscCopyCommand(folders[i]) +
                       " --frames 600 --pad-script lava.pad --audio-out lava.wav 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& output = outputs[0];
  EXPECT_EQ(output.find("does not define"), std::string::npos) << output;
  EXPECT_EQ(output.find("no loaded tone library has"), std::string::npos) << "every sound of the run is heard";
  EXPECT_NE(outputs[1].find("no loaded tone library has \"NoSuchTone\""), std::string::npos) << outputs[1];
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

  // The two mixes are alike until the first beep, which comes once the robot has stood a while in the lava, and
  // the beeps are loud in the difference.
  const long start = tsGameStartRefresh(output);
  ASSERT_GE(start, 0) << output;
  std::vector<std::int16_t> mixes[2];
  for (int i = 0; i < 2; ++i) {
    mixes[i] = ts::WavSamples(folders[i].Folder() + "/lava.wav");
    ASSERT_FALSE(mixes[i].empty());
  }
  const std::size_t length = std::min(mixes[0].size(), mixes[1].size());
  std::size_t first = length;
  for (std::size_t k = 0; k < length && first == length; ++k)
    if (mixes[0][k] != mixes[1][k]) first = k;
  ASSERT_LT(first, length) << "the beep is heard";
  // The pad frame a sample index (both channels) falls in: frame K is read before refresh start + 2K.
  const double firstFrame =
      (static_cast<double>(first / 2) / 48000.0 * 60000.0 / 1001.0 - static_cast<double>(start)) / 2.0;
  EXPECT_GT(firstFrame, 82.0) << "not before the robot stands in the lava";
  EXPECT_LT(firstFrame, 300.0) << "the lava takes 60 of 100 in two seconds";
  double loudest = 0.0;
  const std::size_t window = 4800;
  for (std::size_t at = first; at + window <= length; at += window / 2) {
    double sum = 0.0;
    for (std::size_t k = at; k < at + window; ++k) {
      const double d = double(mixes[0][k]) - double(mixes[1][k]);
      sum += d * d;
    }
    loudest = std::max(loudest, std::sqrt(sum / window));
  }
  EXPECT_GT(loudest, 300.0);
}

}  // namespace gameLowHealthRunTest
