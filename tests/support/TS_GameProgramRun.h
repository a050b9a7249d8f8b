// Runs of the game program on the build's sample disc, each in a folder of its own that takes its pad script
// and its pictures, one run or two side by side; the road through the intro into the front end; readers of the
// pictures. Header-only.
#pragma once
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace ts {

// Through the frequency choice (50 Hz), the legal notice, the three logos (each goes on by itself), the title
// (Start), the options (Down passes over Continue) and back, up to the new game and the difficulty, into the
// front end's room with the main ring on its missions face (from refresh ~1480). Roads through the front end go
// on from pad frame 700.
inline const char* const kRoadToTheFrontEnd =
    "0 0 -\n"
    "60 0 Cross\n62 0 -\n"
    "110 0 Cross\n112 0 -\n"
    "400 0 Start\n402 0 -\n"
    "440 0 Down\n442 0 -\n"
    "460 0 Cross\n462 0 -\n"
    "520 0 Cross\n522 0 -\n"
    "550 0 Up\n552 0 -\n"
    "570 0 Cross\n572 0 -\n"
    "620 0 Cross\n622 0 -\n";

// The build's sample disc: "disc" beside the game program's folder.
inline std::filesystem::path BuiltDisc() {
  return std::filesystem::path(ROBOTS_GAME_PROGRAM).parent_path().parent_path() / "disc";
}

// The command that runs the game headless, without the intro, in `copy`'s folder on that folder as its disc (a
// disc copy the test changed); the run's own arguments follow it.
inline std::string GameOnDiscCopyCommand(const tsTempDataRoot& copy) {
  return "cd '" + copy.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --no-intro --data-root '" + copy.Folder() +
         "' --host-files --headless";
}

// The game's pictures are 16-bit: five bits a channel.
inline constexpr std::uint32_t kPictureColourBits = 0xF8F8F8;

class GameProgramRun : public ::testing::Test {
 protected:
  struct Road {
    std::string script;
    std::string arguments;
    int frames;
  };

  void SetUp() override {
    disc = BuiltDisc();
    ASSERT_TRUE(std::filesystem::exists(disc / "GMD" / "gmd.zip")) << disc;
  }
  // The command that runs the game in `folder` with the script and the arguments.
  std::string Command(const tsTempDataRoot& folder, const std::string& script, const std::string& arguments,
                      int frames) const {
    folder.Write("run.pad", script);
    return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --headless --host-files --data-root '" +
           disc.string() + "' --frames " + std::to_string(frames) + " --pad-script run.pad " + arguments + " 2>&1";
  }
  // The game in `root` with the script and the arguments; its output.
  std::string Run(const std::string& script, const std::string& arguments, int frames) {
    std::string output;
    EXPECT_EQ(testsupport::RunCommand(Command(root, script, arguments, frames), output), 0) << output;
    return output;
  }
  // Two runs side by side, the first in `root`, the second in `other`; their outputs.
  std::vector<std::string> RunTwo(const Road& first, const Road& second) {
    std::vector<std::string> outputs;
    const std::vector<int> statuses =
        testsupport::RunCommands({Command(root, first.script, first.arguments, first.frames),
                                  Command(other, second.script, second.arguments, second.frames)},
                                 outputs);
    EXPECT_EQ(statuses[0], 0) << outputs[0];
    EXPECT_EQ(statuses[1], 0) << outputs[1];
    return outputs;
  }
  static std::string Shots(std::initializer_list<int> refreshes) {
    std::string out;
    for (int refresh : refreshes) out += " --screenshot " + std::to_string(refresh);
    return out;
  }
  tlImage Picture(int refresh) const { return PictureIn(root, refresh); }
  static tlImage PictureIn(const tsTempDataRoot& folder, int refresh) {
    tlImage image;
    EXPECT_TRUE(tlReadPng(folder.Folder() + "/screenshot-" + std::to_string(refresh) + ".png", image)) << refresh;
    return image;
  }
  // Pixels of the colour (five bits a channel) in the box.
  static int Count(const tlImage& image, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    int count = 0;
    for (int y = y0; y < y1 && y < image.height; ++y) {
      for (int x = x0; x < x1 && x < image.width; ++x) count += (image.At(x, y) & kPictureColourBits) == colour;
    }
    return count;
  }
  static bool SameBox(const tlImage& a, const tlImage& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (a.At(x, y) != b.At(x, y)) return false;
      }
    }
    return true;
  }

  std::filesystem::path disc;
  tsTempDataRoot root;
  // The second of two runs side by side.
  tsTempDataRoot other;
};

}  // namespace ts
