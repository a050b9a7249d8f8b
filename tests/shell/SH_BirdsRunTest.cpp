// The birds, played headless: the sample level's flock circling the level 100 out crosses the sky beyond the
// boxes from left to right, and the village's flock circling over the forest's eastern half crosses it from
// right to left before the camera turned north-east; a bird's pixels at one frame are sky at the other. Two
// runs of each print the same hashes.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shBirdsRunTest {

constexpr std::uint32_t kSky = 0xB8D8F0;

struct Pixel {
  int frame, x, y;
  std::uint32_t rgb;
  const char* what;
};

struct Level {
  const char* name;
  std::string image;  // empty: the sample disc the game starts by default
  const char* pad;    // empty: no pad script
  int frames;
  std::vector<Pixel> pixels;
};

std::string Command(tsTempDataRoot& folder, const Level& level, const std::string& run, bool pictures) {
  std::string options = " --no-intro --headless --frame-hash --frames " + std::to_string(level.frames);
  if (!level.image.empty()) options += " --disc-image '" + level.image + "'";
  if (level.pad[0] != '\0') {
    folder.Write(run + "/" + level.pad, ts::CheckoutFile(std::string("tests/shell/") + level.pad));
    options += std::string(" --pad-script ") + level.pad;
  } else {
    folder.Write(run + "/.keep", "");
  }
  if (pictures) {
    for (const Pixel& p : level.pixels) options += " --game-screenshot " + std::to_string(p.frame);
  }
  return "cd '" + folder.Folder() + "/" + run + "' && '" + ROBOTS_GAME_PROGRAM + "'" + options + " 2>&1";
}

TEST(BirdsRun, EachLevelsFlockCrossesTheSkyAndTwoRunsShowTheSame) {
  const std::filesystem::path village = ts::BuiltDisc() / "village.iso";
  ASSERT_TRUE(std::filesystem::exists(village)) << village;
  // Each pair of frames: one bird's body where the sky is at the other frame, and the other way round.
  const Level levels[] = {
      {"sample",
       "",
       "",
       460,
       {{200, 185, 12, 0x787878, "a bird's shaded side"},
        {200, 185, 13, 0x787878, "a bird's shaded side"},
        {200, 329, 30, kSky, "sky before the flock comes"},
        {267, 185, 12, kSky, "sky the flock has left"},
        {267, 329, 30, 0x787878, "a bird's shaded side"},
        {267, 329, 31, 0x787878, "a bird's shaded side"}}},
      {"village",
       village.string(),
       "village_birds_look.pad",
       460,
       {{220, 414, 13, 0xF9F9FA, "a bird's top in the sun"},
        {220, 414, 14, 0xECEEEF, "a bird's top in the sun"},
        {220, 256, 33, 0xB7D7EF, "sky before the flock comes"},
        {260, 414, 13, kSky, "sky the flock has left"},
        {260, 256, 33, 0x838688, "a bird's shaded side"},
        {260, 256, 34, 0x8F99A0, "a bird's shaded side"}}},
  };
  tsTempDataRoot folder;
  std::vector<std::string> commands;
  for (const Level& level : levels) {
    commands.push_back(Command(folder, level, std::string(level.name) + "-pictures", true));
    commands.push_back(Command(folder, level, std::string(level.name) + "-again", true));
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (std::size_t l = 0; l < std::size(levels); ++l) {
    const Level& level = levels[l];
    SCOPED_TRACE(level.name);
    ASSERT_EQ(statuses[2 * l], 0) << outputs[2 * l];
    ASSERT_EQ(statuses[2 * l + 1], 0) << outputs[2 * l + 1];
    for (const Pixel& p : level.pixels) {
      tlImage picture;
      const std::string path =
          folder.Folder() + "/" + level.name + "-pictures/game-screenshot-" + std::to_string(p.frame) + ".png";
      ASSERT_TRUE(tlReadPng(path, picture)) << path;
      EXPECT_EQ(picture.At(p.x, p.y) & 0xFFFFFF, p.rgb)
          << p.what << " at " << p.x << "," << p.y << " of frame " << p.frame << ": 0x" << std::hex
          << (picture.At(p.x, p.y) & 0xFFFFFF);
    }
    const std::vector<std::string> first = tsFrameHashes(outputs[2 * l]);
    EXPECT_GE(first.size(), static_cast<std::size_t>(level.frames));
    EXPECT_EQ(first, tsFrameHashes(outputs[2 * l + 1]));
  }
}

}  // namespace shBirdsRunTest
