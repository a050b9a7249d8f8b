// A rocket salvo kills the yard's light grunts, played headless on a copy of the yard's disc whose grunts stand at
// peace where they were placed (fighting, they step about and fire, and the salvo strikes where they happen to
// be): the robot takes the
// cluster rockets on the pickups' row, walks back to the centre line and east, and fires; each grunt a salvo
// kills falls as a ragdoll of the level's enemy pool and bursts into its six limbs when it strikes the ground
// after half a second, and the limbs land on the 128 x 128 ground, come to rest on it and vanish. The pictures
// show the body falling and lying, the burst's fragments, a limb on the grass, and no standing figure left where
// a burst grunt stood; the mix holds the burst's "Explosion_Electrical" from the burst on. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WavSamples.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace shYardRocketKillRunTest {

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
  // Twice with the grunts at peace, the first with its pictures; and, for the mix, from two more such copies: as
  // built, and with the burst's sound on a tone that no library holds (silence); these run to their first burst
  // and two seconds on.
  tsTempDataRoot folders[4];
  const std::string electrical = "~Explosion_Electrical\n\t{\n\t\tMinDist:        15\n\t\tVolume:         1.0\n"
                                 "\t\tMinPitchBend:   0.8\n\t\tMaxPitchBend:   1.0\n\t\tStem:           2\n"
                                 "\t\tParent:         \"None\"\n\t\t";
  for (int i = 0; i < 3; ++i) ASSERT_EQ(ts::YardAtPeaceDiscCopy(folders[i]), "");
  ASSERT_EQ(ts::YardAtPeaceDiscCopy(folders[3], {{"soundlst.txt", electrical + "\"Knock\"", electrical + "\"NoSuchTone\""}}),
            "");
  std::string pictures;
  for (const int frame : {505, 525, 535, 551, 592, 657, 665, 670, 710, 740}) pictures += " --game-screenshot " + std::to_string(frame);
  const std::string arguments = " --frames 950 --pad-script rockets.pad --frame-hash";
  const std::string mix = " --frames 760 --pad-script rockets.pad --frame-hash --audio-out mix.wav 2>&1";
  std::vector<std::string> commands = {ts::GameOnDiscCopyCommand(folders[0]) + arguments + pictures + " 2>&1",
                                       ts::GameOnDiscCopyCommand(folders[1]) + arguments + " 2>&1",
                                       ts::GameOnDiscCopyCommand(folders[2]) + mix,
                                       ts::GameOnDiscCopyCommand(folders[3]) + mix};
  for (tsTempDataRoot& folder : folders) folder.Write("rockets.pad", ts::kYardRocketsScript);
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& output = outputs[0];
  EXPECT_EQ(output.find("gmShadelingExplosionManager: "), std::string::npos) << "the burst's effects are on the disc";
  EXPECT_NE(outputs[3].find("no loaded tone library has \"NoSuchTone\""), std::string::npos) << outputs[3];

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
  // Each body bursts, one thrown out of sight too: range never suspends a dying grunt.
  EXPECT_EQ(burst, died);
  // A thrown body bursts on striking the ground once past half a second, well before its time limit of 2 s at
  // the least (the game draws 60 frames a second).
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

  // Counted from the game's first refresh, grunt 10 dies at ~510 and bursts at ~540, grunt 11 dies at ~596 and
  // bursts at ~692; grunt 12, whom the second salvo misses (struck at, he has looked about and walked off to
  // the right, searching), dies of the third at ~676 and bursts at ~738. Standing, the grunt wears its own grey
  // figure; struck, it falls as its ragdoll and lies on the grass under the blast's glow; it bursts into
  // fragments over the sky, and one of the limbs, with its spark, rolls onto the grass at the robot's right
  // (~665) before it comes to rest. Where grunts 11 and 12 stood before the salvos struck them, the sky (a
  // little hazed by the smoke) and the grass show once they have burst, before the fourth salvo's blasts: no
  // standing figure is left behind.
  const struct {
    const char* what;
    int frame, x, y;
    std::uint32_t rgb;
  } pixels[] = {
      {"grunt 10's figure, standing", 505, 310, 250, 0x787878},
      {"the grass where grunt 10's ragdoll will be thrown", 505, 298, 250, 0x407820},
      {"grunt 10 falling: a box of its ragdoll", 525, 298, 250, 0x787878},
      {"grunt 10 falling: its figure gone from where it stood (the grass lit by the blast)", 525, 316, 246, 0x60A830},
      // This grass and the next two lie in the circle shadows of the grunts, which the ecosystem's shadow texture
      // lays on the ground (0x407820, 0x487828 and 0x488028 in the open).
      {"the grass where grunt 10 will lie", 505, 339, 257, 0x387020},
      {"grunt 10 lying on the grass", 535, 339, 257, 0x787878},
      {"the blast's glow over grunt 10 lying", 535, 339, 245, 0xF8F850},
      {"sky before the burst", 505, 300, 115, 0xB8D8F0},
      {"sky before the burst", 505, 314, 108, 0xB8D8F0},
      {"the burst's fragments over the sky", 551, 300, 115, 0x707070},
      {"the burst's fragments over the sky", 551, 314, 108, 0x707070},
      {"grass before the limb rolls in", 657, 490, 265, 0x387020},
      {"a limb on the grass with its spark", 665, 490, 265, 0xF0A838},
      {"grunt 11's figure, standing", 592, 237, 235, 0x787878},
      {"grunt 11's figure, standing", 592, 237, 240, 0x787878},
      {"grunt 12's figure, standing", 592, 172, 225, 0x787878},
      {"grunt 12's figure, standing", 592, 172, 240, 0x787878},
      {"sky where grunt 11's figure stood", 710, 237, 228, 0xB0D0E0},
      {"grass where grunt 11's figure stood", 710, 237, 240, 0x407828},
      {"grunt 12's figure, standing where he walked to before the third salvo", 670, 350, 220, 0x787868},
      {"grunt 12's figure, standing where he walked to before the third salvo", 670, 350, 232, 0x787878},
      {"sky where grunt 12's figure stood", 740, 350, 225, 0xA0B8C8},
      {"grass where grunt 12's figure stood", 740, 350, 232, 0x406020},
  };
  for (const auto& p : pixels)
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], p.frame, p.x, p.y), p.rgb)
        << p.what << " at (" << p.x << ", " << p.y << ") of game frame " << p.frame;

  // The burst's sound: the mixes with and without it are alike until the first burst, and differ from it on.
  const DeathFrames copied = FramesOfDeaths(outputs[2]);
  ASSERT_FALSE(copied.burst.empty()) << outputs[2];
  int firstBurst = 1 << 30;
  for (const auto& [id, at] : copied.burst) firstBurst = std::min(firstBurst, at);
  const std::vector<std::int16_t> heard = ts::WavSamples(folders[2].Folder() + "/mix.wav");
  const std::vector<std::int16_t> silent = ts::WavSamples(folders[3].Folder() + "/mix.wav");
  ASSERT_FALSE(heard.empty());
  const std::size_t first = ts::FirstDifference(heard, silent);
  ASSERT_LT(first, std::min(heard.size(), silent.size())) << "the burst is heard";
  const double refresh = ts::RefreshOfSample(first);
  EXPECT_GE(refresh, firstBurst - 2.0) << "not before the first burst";
  // (The mix is written a few refreshes behind the frame that plays the sound: 10 here.)
  EXPECT_LT(refresh, firstBurst + 20.0) << "with the first burst";

  // The same run draws alike, frame for frame.
  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_GT(hashes[0].size(), 700u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace shYardRocketKillRunTest
