// Facing the sun on the sample level, played headless from a pad script: the right stick turns the camera
// right from the start (the sun, 20 degrees up at heading -54.5, lies to the right of and above the first
// view) until the sun stands in the upper right, then pitches the view up a little (the stick pulled down,
// as the invert option is off). The sun's glare and
// spikes show there, drawn with the disc's sun textures, and the lens flare's rings and discs lie on the
// line from the sun through the screen centre. Two runs print the same hashes. The disc's configuration
// spawns the player alone: a soldier crossing the aim would slow the turn, and the sun would stand elsewhere.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Pad frames: turn right from 10 to 19, pitch up from 24 to 29; the picture at refresh 80 (pad frame 40),
// once the camera has settled.
constexpr const char* kSunScript =
    "0 0 -\n10 0 - 255 128 128 128\n19 0 - 128 128 128 128\n24 0 - 128 255 128 128\n29 0 - 128 128 128 128\n";
constexpr const char* kSunFlags = "--frames 300 --frame-hash --pad-script sun.pad --game-screenshot 80";

// The disc's configuration changed to spawn the player alone.
const tsDiscChange kSunPlayerAlone{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"",
                                   "\"spawnCreatures\" \"PlayerOnly\""};

struct SunRun {
  int status = -1;
  std::string output;
  std::vector<std::string> hashes;
  tlImage picture;
};

SunRun RunSun() {
  tsTempDataRoot folder;
  SunRun run;
  const std::string copied = tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(), {kSunPlayerAlone});
  if (!copied.empty()) {
    run.output = copied;
    return run;
  }
  folder.Write("sun.pad", kSunScript);
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " " + kSunFlags + " 2>&1";
  run.status = testsupport::RunCommand(command, run.output);
  run.hashes = testsupport::LinesStartingWith(run.output, "frame ");
  tlReadPng(folder.Folder() + "/game-screenshot-80.png", run.picture);
  return run;
}

TEST(SunPicture, FacingTheSunShowsItsGlareSpikesAndLensFlare) {
  const SunRun first = RunSun();
  const SunRun second = RunSun();
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(first.hashes, second.hashes) << "two runs, the same pictures";
  ASSERT_EQ(first.picture.width, 640);
  ASSERT_EQ(first.picture.height, 448);

  const struct {
    int x, y;
    std::uint32_t rgb;
    const char* what;
  } pixels[] = {
      {470, 120, 0xF8F8F8, "the glare's core, white to the full"},
      {400, 60, 0xF8F8F8, "the glare above and left of the sun, beside the HUD frame"},
      {470, 220, 0xC8E8F8, "the glare's edge below the sun, nearly the sky"},
      {557, 200, 0xE8F8F8, "a spike to the lower right"},
      {546, 200, 0xC8E0F8, "beside that spike, the glare alone"},
      {244, 261, 0xD0F0F0, "the rim of the lens flare's widest ring, left of the robot's head"},
      {290, 261, 0xB8D8F0, "inside that ring, the fogged sky"},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(first.picture.At(p.x, p.y) & 0xFFFFFF, p.rgb)
        << p.what << " at " << p.x << "," << p.y << ": 0x" << std::hex << (first.picture.At(p.x, p.y) & 0xFFFFFF);
  }
}

}  // namespace
