// Surface impacts in the headless game: the robot, turned into its car beside the ramp, drops onto the ground
// and its hard landing strikes the ground through the car's collision: the ground's dirt takes an impact
// mark where the car fell, lying on the ground (0.05 above it, facing up), and the car's body a metal one.
// The same run laid again lays the same marks at the same places.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace gameSurfaceImpactRunTest {

// Walk, jump, turn the view, then Triangle: the robot becomes its car and drops onto the ground.
constexpr const char* kCarDropScript = R"(0    0  -
60   0  -  128 128 128 13
184  0  -  128 128 128 128
200  0  L1
202  0  -
260  0  -  13 128 128 128
290  0  -  128 128 128 128
300  0  TRIANGLE
302  0  -
400  0  -
)";

struct Mark {
  std::string texture;
  float x, y, z, nx, ny, nz;
};

std::vector<Mark> Marks(const std::string& output) {
  std::vector<Mark> marks;
  std::istringstream lines(output);
  const std::string prefix = "gmSurfaceImpactManager: ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    char texture[64] = {};
    Mark m{};
    if (std::sscanf(line.c_str() + prefix.size(), "%63s mark at %f %f %f normal %f %f %f", texture, &m.x, &m.y, &m.z,
                    &m.nx, &m.ny, &m.nz) == 7) {
      m.texture = texture;
      marks.push_back(m);
    }
  }
  return marks;
}

TEST(GameSurfaceImpact, TheCarsHardLandingMarksTheGroundWhereItFell) {
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : folders) {
    folder.Write("drop.pad", kCarDropScript);
    ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(),
                                    {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
              "");
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames 1000 --pad-script drop.pad 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  const std::vector<Mark> marks = Marks(outputs[0]);
  ASSERT_FALSE(marks.empty()) << outputs[0];
  const Mark* dirt = nullptr;
  bool metal = false;
  for (const Mark& m : marks) {
    if (m.texture == "ImpactMark_Dirt") dirt = &m;
    metal = metal || m.texture == "ImpactMark_Metal";
  }
  ASSERT_NE(dirt, nullptr) << outputs[0];
  EXPECT_TRUE(metal) << "the car's body is metal";
  // On the flat ground (height 0), facing up, beside the ramp where the robot stood.
  EXPECT_NEAR(dirt->z, 0.05f, 0.01f);
  EXPECT_NEAR(dirt->nz, 1.0f, 0.01f);
  EXPECT_NEAR(dirt->x, 5.0f, 1.0f);
  EXPECT_NEAR(dirt->y, -1.0f, 1.0f);
  const std::vector<Mark> again = Marks(outputs[1]);
  ASSERT_EQ(again.size(), marks.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    EXPECT_EQ(again[i].texture, marks[i].texture);
    EXPECT_EQ(again[i].x, marks[i].x);
    EXPECT_EQ(again[i].y, marks[i].y);
  }
}

}  // namespace gameSurfaceImpactRunTest
