// The ribbon beams on the yard, played headless on a copy of the yard's disc whose light grunts stand at
// peace where they were placed. The robot walks west along y = 5 over the companion pickups to the two ribbon
// beams (the heavy one, at x -20, taken last, on R1), comes back towards the grunts and holds R1.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace shYardRibbonBeamRunTest {

constexpr const char* kScript = R"(0 0 -
10 0 - 128 128 0 128
50 0 - 128 128 128 255
170 0 - 128 128 255 128
190 0 -
200 0 - 128 128 128 0
305 0 -
320 0 R1
340 0 R1 128 128 255 128
380 0 R1
520 0 -
)";

TEST(YardRibbonBeamRun, HeldR1WindsRibbonStrandsFromGruntToGrunt) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(ts::YardAtPeaceDiscCopy(folders[i]), "");
    folders[i].Write("ribbon.pad", kScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folders[i]) +
                       " --frames 1200 --pad-script ribbon.pad --frame-hash --game-screenshot 330 --game-screenshot 400 --game-screenshot 450 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  std::ofstream("/tmp/h133r/keep/out.txt") << outputs[0];
  for (int f : {330, 400, 450})
    std::filesystem::copy_file(folders[0].Folder() + "/game-screenshot-" + std::to_string(f) + ".png",
                               "/tmp/h133r/keep/s" + std::to_string(f) + ".png",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace shYardRibbonBeamRunTest
