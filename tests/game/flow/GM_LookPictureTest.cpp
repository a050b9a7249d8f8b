// Looking through the walker's eyes on the sample level, played headless from a pad script: Circle (the look
// command in the first controller configuration) blends the first-person camera in over 0.3 s, one unit ahead
// of the walker at its eye height, the walker itself out of the picture; Circle again blends the shoulder
// view back. Two runs print the same hashes. The runs play on a copy of the sample disc whose level brings in the
// player alone ("spawnCreatures" "PlayerOnly"): on the disc as built the soldiers see the walker and fire at it,
// and the glows of their bolts, striking it and round it, light the walker unlike from one shoulder view to the
// other and tint the sky seen through the window pane.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace {

// Game frames: looking from pad frame 60 (refresh 120 of the game), back from pad frame 120 (refresh 240); the
// picture back over the shoulder is taken at 285.
constexpr const char* kScript = "0 0 -\n60 0 Circle\n63 0 -\n120 0 Circle\n123 0 -\n";
constexpr const char* kFlags =
    "--frames 700 --frame-hash --pad-script look.pad --game-screenshot 100 --game-screenshot 200 "
    "--game-screenshot 285";
// The walker's grey, the lit sides of its body (the birds share it, high in the sky).
constexpr std::uint32_t kWalkerGrey = 0x787878;

struct LookRun {
  int status = -1;
  std::string output;
  std::vector<std::string> hashes;
  tlImage shoulder, eyes, back;
};

LookRun RunLook() {
  tsTempDataRoot folder;
  LookRun run;
  if (tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(),
                            {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}) != "")
    return run;
  folder.Write("look.pad", kScript);
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " " + kFlags + " 2>&1";
  run.status = testsupport::RunCommand(command, run.output);
  run.hashes = testsupport::LinesStartingWith(run.output, "frame ");
  tlReadPng(folder.Folder() + "/game-screenshot-100.png", run.shoulder);
  tlReadPng(folder.Folder() + "/game-screenshot-200.png", run.eyes);
  tlReadPng(folder.Folder() + "/game-screenshot-285.png", run.back);
  return run;
}

// Pixels of the walker's grey in the lower middle, where the shoulder view shows it (no bird flies so low).
int WalkerPixels(const tlImage& picture) {
  int count = 0;
  for (int y = 180; y < picture.height; ++y)
    for (int x = 280; x < 520; ++x) count += (picture.At(x, y) & 0xFFFFFF) == kWalkerGrey;
  return count;
}

TEST(LookPicture, TheLookButtonShowsTheLevelFromTheWalkersEyesAndBackOverItsShoulder) {
  // The two runs side by side: they draw on CPUs of their own.
  std::future<LookRun> again = std::async(std::launch::async, RunLook);
  const LookRun first = RunLook();
  const LookRun second = again.get();
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(first.hashes.size(), 700u);
  EXPECT_EQ(first.hashes, second.hashes) << "two runs, the same pictures";
  ASSERT_EQ(first.eyes.width, 640);
  ASSERT_EQ(first.eyes.height, 448);

  // Over the shoulder: the walker's body fills the lower middle.
  EXPECT_GT(WalkerPixels(first.shoulder), 5000);
  EXPECT_EQ(first.shoulder.At(400, 380) & 0xFFFFFF, kWalkerGrey);
  EXPECT_EQ(first.shoulder.At(400, 330) & 0xFFFFFF, kWalkerGrey);
  // Through its eyes, a unit ahead of it at eye height (1.8): no part of the walker shows; BoxA, three units
  // ahead, fills the lower middle with its face away from the Sun seen through the window pane, the sky
  // dome above it.
  EXPECT_EQ(WalkerPixels(first.eyes), 0);
  const struct {
    int x, y;
    std::uint32_t rgb;
    const char* what;
  } eyes[] = {
      {400, 380, 0xB0A8A8, "BoxA's face away from the Sun, through the window pane"},
      {400, 337, 0xD8E8F0, "sky above BoxA, through the pane"},
      {620, 440, 0xF8F0E8, "ground through the pane"},
      {300, 360, 0xF8E8D8, "ground"},
      {500, 200, 0xB8D8F0, "sky dome, in the level's fog"},
  };
  for (const auto& p : eyes) {
    EXPECT_EQ(first.eyes.At(p.x, p.y) & 0xFFFFFF, p.rgb)
        << p.what << " at " << p.x << "," << p.y << ": 0x" << std::hex << (first.eyes.At(p.x, p.y) & 0xFFFFFF);
  }
  // Pressed again: the shoulder view is back where it was (left of the torch's flickering flames).
  EXPECT_GT(WalkerPixels(first.back), 5000);
  for (const int y : {300, 340, 380, 420}) {
    for (const int x : {360, 400, 420}) EXPECT_EQ(first.back.At(x, y), first.shoulder.At(x, y)) << x << "," << y;
  }
}

}  // namespace
