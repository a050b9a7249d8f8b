// A rocket salvo kills the yard's light grunts, played headless from the yard's image: the robot takes the
// cluster rockets on the pickups' row, walks back to the centre line and east, and fires; each grunt a salvo
// kills falls as a ragdoll of the level's enemy pool and bursts into its six limbs when it strikes the ground
// after half a second, and the limbs land on the 128 x 128 ground, come to rest on it and vanish. Two runs draw
// alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace shYardRocketKillRunTest {

// Left to y 5 and west along the pickups to the cluster rockets (x -10 and -12.5), right back to y 0, then east
// towards the grunts, and four salvos.
constexpr const char* kRocketsScript = R"(0 0 -
10 0 - 128 128 0 128
50 0 - 128 128 128 255
126 0 - 128 128 128 128
130 0 - 128 128 255 128
160 0 - 128 128 128 128
165 0 - 128 128 128 0
235 0 - 128 128 128 128
245 0 R1
251 0 -
285 0 R1
291 0 -
325 0 R1
331 0 -
365 0 R1
371 0 -
)";

std::string YardCommand(const tsTempDataRoot& folder, const std::string& arguments) {
  return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" +
         (ts::BuiltDisc() / "yard.iso").string() + "' --no-intro --headless " + arguments + " 2>&1";
}

// The frame each line of the death prints on, by creature id: the frame hash lines count the frames.
struct DeathFrames {
  std::map<int, int> died, burst;
};
DeathFrames FramesOfDeaths(const std::string& output) {
  DeathFrames frames;
  std::istringstream lines(output);
  std::string line;
  int frame = 0;
  while (std::getline(lines, line)) {
    int id = 0, state = 0, hit = 0, weapon = 0, limbs = 0, hashFrame = 0;
    if (std::sscanf(line.c_str(), "frame %d hash", &hashFrame) == 1) {
      frame = hashFrame + 1;
    } else if (std::sscanf(line.c_str(), "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d)", &id,
                           &state, &hit, &weapon) == 4) {
      frames.died[id] = frame;
    } else if (std::sscanf(line.c_str(), "gmShadelingDeath: %d bursts into %d limbs", &id, &limbs) == 2) {
      frames.burst[id] = frame;
    }
  }
  return frames;
}

TEST(YardRocketKill, ASalvoThrowsAGruntAsARagdollThatBurstsIntoLimbsOnStrikingTheGround) {
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : folders) {
    folder.Write("rockets.pad", kRocketsScript);
    commands.push_back(YardCommand(folder, "--frames 1100 --pad-script rockets.pad --frame-hash"));
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& output = outputs[0];

  const std::vector<std::string> deaths = testsupport::LinesStartingWith(output, "gmShadelingDeath: 1");
  int died = 0, burst = 0;
  for (const std::string& line : deaths) {
    int id = 0, state = 0, hit = 0, weapon = 0, limbs = 0;
    if (std::sscanf(line.c_str(), "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d)", &id, &state,
                    &hit, &weapon) == 4) {
      ++died;
      EXPECT_EQ(state, 0) << line << ": a rocket kill ragdolls while the pool has a free ragdoll";
      EXPECT_EQ(hit, 0x10) << line;
      EXPECT_EQ(weapon, 6) << line << ": the rocket launcher";
    } else if (std::sscanf(line.c_str(), "gmShadelingDeath: %d bursts into %d limbs", &id, &limbs) == 2) {
      ++burst;
      EXPECT_EQ(limbs, 6) << line;
    }
  }
  EXPECT_GE(died, 1) << output;
  EXPECT_GE(burst, 1) << output;
  EXPECT_LE(burst, died);
  // A thrown body bursts on striking the ground once past half a second, well before its time limit of 2 s at
  // the least (the game draws 60 frames a second). A body thrown out of view is culled unburst.
  const DeathFrames frames = FramesOfDeaths(output);
  for (const auto& [id, at] : frames.burst) {
    ASSERT_EQ(frames.died.count(id), 1u) << id;
    const int after = at - frames.died.at(id);
    EXPECT_GE(after, 30) << "creature " << id;
    EXPECT_LT(after, 120) << "creature " << id << ": the touch, not the time limit";
  }

  // Limbs that come to rest lie on the ground, inside it, above its surface.
  int rested = 0;
  for (const std::string& line : testsupport::LinesStartingWith(output, "gmAnimationControllerDismember: limb ")) {
    int limb = 0, type = 0;
    float x = 0, y = 0, z = 0, t = 0;
    if (std::sscanf(line.c_str(), "gmAnimationControllerDismember: limb %d (type %d) rests at %f %f %f after %f s", &limb,
                    &type, &x, &y, &z, &t) != 6)
      continue;
    ++rested;
    EXPECT_LE(std::abs(x), 64.0f) << line;
    EXPECT_LE(std::abs(y), 64.0f) << line;
    EXPECT_GE(z, 0.0f) << line;
    EXPECT_LT(z, 2.0f) << line << ": lying, not floating";
    EXPECT_LT(t, 10.0f) << line;
  }
  EXPECT_GE(rested, 1) << output;

  // The same run draws alike, frame for frame.
  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_GT(hashes[0].size(), 700u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace shYardRocketKillRunTest
