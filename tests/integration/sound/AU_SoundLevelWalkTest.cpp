// The sample disc's sound runs, run headless by the sound program: the mix each writes is the same in every
// run and is heard, the walk crosses the level's zones in order, and the mix keeps its headroom.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SoundRun {
  int status = -1;
  std::string output;
  std::string wav;
};

SoundRun RunSound(const std::string& folder, const std::string& what, const std::string& wavName) {
  SoundRun run;
  const std::string command =
      "cd '" + folder + "' && '" + ROBOTS_SOUND_PROGRAM + "' " + what + " --headless --audio-out=" + wavName + " 2>&1";
  run.status = testsupport::RunCommand(command, run.output);
  std::ifstream in(folder + "/" + wavName, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  run.wav = bytes.str();
  return run;
}

// Samples past ±1000 of a 16-bit PCM WAV.
std::size_t LoudSamples(const std::string& wav) {
  std::size_t loud = 0;
  for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
    const int sample =
        static_cast<std::int16_t>(static_cast<unsigned char>(wav[i]) | (static_cast<unsigned char>(wav[i + 1]) << 8));
    if (sample > 1000 || sample < -1000) ++loud;
  }
  return loud;
}

// The largest magnitude of each second of a 48 kHz stereo 16-bit PCM WAV.
std::vector<int> PeaksPerSecond(const std::string& wav) {
  std::vector<int> peaks;
  constexpr std::size_t kSecondBytes = 48000 * 4;
  for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
    const int sample =
        static_cast<std::int16_t>(static_cast<unsigned char>(wav[i]) | (static_cast<unsigned char>(wav[i + 1]) << 8));
    const std::size_t second = (i - 44) / kSecondBytes;
    if (second >= peaks.size()) peaks.push_back(0);
    peaks[second] = std::max(peaks[second], sample < 0 ? -sample : sample);
  }
  return peaks;
}

TEST(SoundLevelWalk, TwoHeadlessWalksWriteTheSameMix) {
  tsTempDataRoot folder;
  const SoundRun first = RunSound(folder.Folder(), "walk", "first.wav");
  const SoundRun second = RunSound(folder.Folder(), "walk", "second.wav");
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;
  const std::vector<std::string> zones = testsupport::LinesStartingWith(first.output, "Sound walk: at ");
  EXPECT_EQ(zones, testsupport::LinesStartingWith(second.output, "Sound walk: at "));
  ASSERT_EQ(zones.size(), 6u) << first.output;
  EXPECT_NE(zones[0].find("is in the Hall"), std::string::npos) << zones[0];
  EXPECT_NE(zones[1].find("is in the Room"), std::string::npos) << zones[1];
  EXPECT_NE(zones[4].find("is in the bunker"), std::string::npos) << zones[4];
  // At least the walk's thirty seconds of 48 kHz stereo, and not silence.
  ASSERT_GT(first.wav.size(), 30u * 48000u * 4u);
  EXPECT_TRUE(first.wav == second.wav) << "the two mixes differ";
  EXPECT_GT(LoudSamples(first.wav), first.wav.size() / 20) << "the walk is heard";
  // No sample sits at full scale, the sum of the mix never passed it (the driver would have said so), and the
  // loudest second keeps a decibel of headroom.
  const std::vector<int> peaks = PeaksPerSecond(first.wav);
  const int loudest = *std::max_element(peaks.begin(), peaks.end());
  EXPECT_LT(loudest, 29205) << "the loudest second peaks at " << loudest;
  EXPECT_EQ(first.output.find("the mix passed full scale"), std::string::npos) << first.output;
}

TEST(SoundDemo, TwoHeadlessDemosWriteTheSameHeardMix) {
  tsTempDataRoot folder;
  const SoundRun first = RunSound(folder.Folder(), "demo", "first.wav");
  const SoundRun second = RunSound(folder.Folder(), "demo", "second.wav");
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(testsupport::LinesStartingWith(first.output, "Sound demo: ").size(), 1u) << first.output;
  EXPECT_NE(first.output.find("Sound driver version "), std::string::npos) << first.output;
  // The demo's ten seconds.
  ASSERT_GT(first.wav.size(), 10u * 48000u * 4u);
  EXPECT_TRUE(first.wav == second.wav) << "the two mixes differ";
  EXPECT_GT(LoudSamples(first.wav), 0u) << "the demo is heard";
}

}  // namespace
