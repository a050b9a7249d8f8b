// The robot in step across the two fields of a refresh: the level is drawn a field at a time, the second at
// its own moment between the last update and this one, and the camera that follows the robot takes its
// second-field place with it. Running sideways and falling off the ground, the robot's grey body sits at the
// same place on the lines of both fields: no combing in the window, no judder on a television.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <string>

namespace fieldPicture {

// Right (most of the way, then all the way) until game frame 140: the robot runs off the ground's edge and falls.
constexpr const char* kScript = R"(0    0  -
20   0  -   128 128 243 128
40   0  -   128 128 255 128
140  0  -   128 128 128 128
200  0  -
)";

// The robot's body as the Sun lights it from behind the camera.
constexpr std::uint32_t kRobotGrey = 0x787878;

struct Combing {
  int body = 0;   // the robot's grey pixels in the box
  int teeth = 0;  // pixels of one field that differ from the other field's lines above and below alike
};

// Two fields in step differ only where a thin edge runs along the lines; two fields a few pixels apart make a
// tooth at every edge on every line. A step of one pixel along both sides of the body is some 3% of its pixels.
Combing Measure(const tlImage& picture, int x0, int x1, int y0, int y1) {
  const auto body = [&picture](int x, int y) { return (picture.At(x, y) & 0xFFFFFF) == kRobotGrey; };
  Combing c;
  for (int y = y0 + 1; y + 1 < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const bool here = body(x, y);
      c.body += here ? 1 : 0;
      if (body(x, y - 1) == body(x, y + 1) && body(x, y - 1) != here) ++c.teeth;
    }
  }
  return c;
}

TEST(FieldPicture, TheRobotRunningSidewaysAndFallingIsInStepAcrossBothFields) {
  tsTempDataRoot folder;
  folder.Write("fields.pad", kScript);
  struct Shot {
    int refresh;
    const char* what;
  };
  // Game frames 60 and 100 running right; 169 and 174 falling past the ground's edge.
  const Shot shots[] = {{120, "running sideways"}, {200, "running sideways, later"},
                        {338, "falling"},          {348, "falling, later"}};
  std::string flags;
  for (const Shot& shot : shots) flags += " --game-screenshot " + std::to_string(shot.refresh);
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --pad-script fields.pad --frames 620" + flags + " 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  ASSERT_NE(output.find("gmMorphonActor: movement state 2 -> 5"), std::string::npos) << "the robot never fell";
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.what);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(shot.refresh) + ".png", picture));
    // The box round the robot, which the camera keeps below the middle of the picture. Out of step (the camera
    // in its second-field place, the robot not) half of the body's pixels were teeth.
    const Combing c = Measure(picture, 340, 480, 150, 446);
    ASSERT_GT(c.body, 5000);
    EXPECT_LE(c.teeth, c.body * 4 / 100) << c.teeth << " teeth in " << c.body << " pixels";
  }
}

}  // namespace fieldPicture
