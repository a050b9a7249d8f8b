// The player's robot changes form in the headless game: the left stick walks it to the ramp's foot, L1 jumps
// it, the right stick turns its aim up the ramp, Triangle folds it into its car, R1 drives the car up the
// ramp and L1 stops it there, and Triangle unfolds the robot again on the ramp. The disc's configuration
// spawns the player alone. The pictures: walking on the ground, the top of the jump (the ground gone from the
// bottom of the picture), the car low and long on the ramp, the robot standing again on the ramp's high end.
// The car comes down with its nose on the ramp's foot and rolls back off it; left with the pedals released it
// slows on the flat ground behind until R1 drives it up again. The tread marks it leaves fade out in the 1.5 s
// after the last one is laid.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WavSamples.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace gameVehicleFormRunTest {

constexpr const char* kFormScript = R"(0    0  -
60   0  -  128 128 128 13
184  0  -  128 128 128 128
200  0  L1
202  0  -
260  0  -  13 128 128 128
290  0  -  128 128 128 128
300  0  TRIANGLE
302  0  -
375  0  R1
410  0  L1
430  0  TRIANGLE
432  0  -
600  0  -
)";

std::vector<int> States(const std::string& output) {
  std::vector<int> states;
  std::istringstream lines(output);
  const std::string prefix = "gmMorphonActor: movement state ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::size_t arrow = line.find("-> ");
    if (arrow != std::string::npos) states.push_back(std::stoi(line.substr(arrow + 3)));
  }
  return states;
}

constexpr std::uint32_t kSky = 0xB8D8F0;
constexpr std::uint32_t kGround = 0xF8E8D8;
// The robot's body, white in the sun, and grey in the shade of the jump's top.
constexpr std::uint32_t kBody = 0xF8F8F8;
constexpr std::uint32_t kShadedBody = 0x787878;
// The car's projected shadow on the ramp beside it.
constexpr std::uint32_t kCarShadow = 0x686880;
// The car's own body, shown in the car form, dark over the robot's white.
constexpr std::uint32_t kCarBody = 0x101820;
// A rib of the car's tread track on the sandy ground, the "SnowTreads" texture in the road's dark grey (the
// level starting a few refreshes later with its placed effects to load, the track's ribs lie a little on).
constexpr std::uint32_t kTread = 0xB0B0A8;

TEST(GameVehicleForm, TheRobotWalksJumpsDrivesUpTheRampAsACarAndStandsUpAgain) {
  // The road is played twice side by side, each run in a copy of its own: the second shows the same pictures.
  tsTempDataRoot folders[2];
  const std::filesystem::path disc = ts::BuiltDisc();
  std::vector<std::string> commands;
  for (const tsTempDataRoot& run : folders) {
    run.Write("form.pad", kFormScript);
    ASSERT_EQ(tsCopyDiscWithChanges(disc, run.Folder(),
                                    {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
              "");
    const std::string flags = commands.empty()
                                  ? "--game-screenshot 240 --game-screenshot 420 --game-screenshot 848 --game-screenshot 1076"
                                  : "";
    commands.push_back(ts::GameOnDiscCopyCommand(run) + " --frames 1300 --pad-script form.pad --frame-hash " +
                       flags + " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  EXPECT_EQ(statuses[0], 0) << outputs[0];
  EXPECT_EQ(statuses[1], 0) << outputs[1];
  const tsTempDataRoot& folder = folders[0];
  const std::string& first = outputs[0];
  // Walk, Jump, Fall, TransformToVehicle, Car, TransformToRobot, in that order.
  const std::vector<int> states = States(first);
  std::size_t next = 0;
  for (const int wanted : {1, 3, 5, 13, 8, 12}) {
    while (next < states.size() && states[next] != wanted) ++next;
    ASSERT_LT(next, states.size()) << "no state " << wanted << " in its place";
    ++next;
  }
  EXPECT_EQ(states.back(), 0) << "standing at the end";
  struct Point {
    int x, y;
    std::uint32_t colour;
  };
  struct Shot {
    int refresh;
    const char* where;
    std::vector<Point> points;
  };
  const Shot shots[] = {
      {240, "walking on the ground", {{300, 420, kGround}, {320, 330, kGround}, {320, 260, kSky}}},
      {420, "at the top of the jump", {{300, 420, kSky}, {405, 380, kShadedBody}, {400, 320, kShadedBody}}},
      // The sidekick runs behind the car, low in the middle of the picture.
      // Its wheels' tracks lie behind it on the ground, with the bare ground beside them.
      {848,
       "the car on the ramp",
       {{420, 420, kTread}, {480, 420, kGround}, {250, 300, kCarShadow}, {320, 280, kBody}, {290, 255, kCarBody}}},
      {1076, "the robot again on the ramp's high end", {{300, 420, kSky}, {400, 320, kBody}, {400, 400, kBody}}},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.where);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(shot.refresh) + ".png", picture));
    for (const Point& p : shot.points) {
      EXPECT_EQ(picture.At(p.x, p.y) & 0xFFFFFF, p.colour)
          << p.x << "," << p.y << ": 0x" << std::hex << (picture.At(p.x, p.y) & 0xFFFFFF);
    }
  }
  // The car's tread marks, seen on the ground in the car's picture, fade out in the 1.5 s after the last was
  // laid: both tread sets (the two textures) say so when their last mark goes, once the robot stands again.
  const std::vector<std::string> faded = testsupport::LinesStartingWith(first, "gmOrientedDecalSet: the last of its marks");
  ASSERT_EQ(faded.size(), 2u) << first;
  for (const std::string& line : faded) {
    float life = 0.0f, at = 0.0f, after = 0.0f;
    ASSERT_EQ(std::sscanf(line.c_str(),
                          "gmOrientedDecalSet: the last of its marks (a life of %f s) faded at %f s, %f s after it was laid",
                          &life, &at, &after),
              3)
        << line;
    EXPECT_FLOAT_EQ(life, 1.5f);
    // Gone on the first frame past its life, a frame of the game's 30 at the most after it.
    EXPECT_GE(after, 1.5f) << line;
    EXPECT_LE(after, 1.5f + 1.0f / 30.0f + 0.01f) << line;
  }
  EXPECT_LT(first.find("movement state 8 -> 12"), first.find(faded[0])) << "the last marks are laid by the car";
  const std::vector<std::string> hashes = tsFrameHashes(first);
  ASSERT_GT(hashes.size(), 1000u);
  EXPECT_EQ(tsFrameHashes(outputs[1]), hashes) << "a second run shows the same pictures";
}

// The car's particle effects seen: driving up the ramp on the sample's grass, the rear wheels throw clods in
// the grass colour of "Car Kickup Chunk Effect" (its "6 Way Color Switch" on "Surface Type"; 0x4C7A2C)
// beside and behind the car; as the robot unfolds on the ramp and the camera
// rises, the flames of "Valcor Exhaust Effect" (yellow to red over the sky) show at both sides of the picture,
// 2.5 units to each side of the car and 4.2 above it. On a disc copy without the car's three effects the same
// pixels show the ground and the sky.
TEST(GameVehicleForm, TheRearWheelsThrowGrassAndTheExhaustFlames) {
  tsTempDataRoot folders[2];
  const std::filesystem::path disc = ts::BuiltDisc();
  std::vector<std::string> commands;
  for (const tsTempDataRoot& run : folders) {
    run.Write("form.pad", kFormScript);
    ASSERT_EQ(tsCopyDiscWithChanges(disc, run.Folder(),
                                    {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
              "");
    commands.push_back(ts::GameOnDiscCopyCommand(run) +
                       " --frames 900 --pad-script form.pad --game-screenshot 826 --game-screenshot 870 2>&1");
  }
  const std::string without = "zip -q -d '" + folders[1].Folder() +
                              "/GMD/gmd.zip' effects/CarKickupChunkEffect.fxb effects/CarKickupCloudEffect.fxb "
                              "effects/ValcorExhaustEffect.fxb";
  ASSERT_EQ(std::system(without.c_str()), 0);
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  EXPECT_NE(outputs[0].find(", 32 loaded, 0 left"), std::string::npos)
      << "the wake, the car's three effects, the weapon families' sixteen, the level's six placed effects, the "
         "light soldier's burst and limb, and the small and large health orbs' waiting and got effects";
  struct Point {
    int refresh;
    const char* what;
    int x, y;
    std::uint32_t with, without;
  };
  const Point points[] = {
      {870, "the left exhaust's flame", 33, 71, 0xE09868, kSky},
      {870, "the right exhaust's flame", 624, 34, 0xE89060, kSky},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(p.what);
    for (int run = 0; run < 2; ++run) {
      tlImage picture;
      ASSERT_TRUE(
          tlReadPng(folders[run].Folder() + "/game-screenshot-" + std::to_string(p.refresh) + ".png", picture));
      const std::uint32_t colour = picture.At(p.x, p.y) & 0xFFFFFF;
      EXPECT_EQ(colour, run == 0 ? p.with : p.without) << (run == 0 ? "with" : "without") << " the effects: 0x"
                                                         << std::hex << colour;
    }
  }
  // The clods: where each falls follows the shared random draws, so they are counted, not placed. Below the
  // HUD nothing else in the picture is green; with the effects thousands of pixels are, without them none.
  for (int run = 0; run < 2; ++run) {
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folders[run].Folder() + "/game-screenshot-826.png", picture));
    int green = 0;
    for (int y = 200; y < 448; ++y) {
      for (int x = 0; x < 640; ++x) {
        const std::uint32_t c = picture.At(x, y);
        const int r = static_cast<int>(c >> 16 & 0xFF), g = static_cast<int>(c >> 8 & 0xFF);
        const int b = static_cast<int>(c & 0xFF);
        if (g > r + 20 && g > b + 20) ++green;
      }
    }
    if (run == 0) {
      EXPECT_GT(green, 1000) << "the grass clods thrown by the rear wheels";
    } else {
      EXPECT_EQ(green, 0) << "no clods without the car's effects";
    }
  }
}

// The car's dust cloud ("Car Kickup Cloud Effect") rises only where a rear wheel runs on road, metal or rock:
// the form road's car, R1 held on up the ramp, climbs the ramp's metal with its rear wheels and leaves a sandy
// puff behind it against the sky as it leaves the ramp's top. The same run on a copy without the cloud's effect
// file shows the sky there, and nothing else in the picture changes.
TEST(GameVehicleForm, TheCarsDustCloudRisesBehindItsRearWheelsOnTheRampsMetal) {
  const std::string form = kFormScript;
  const std::string climb = form.substr(0, form.find("410")) + "450  0  -\n600  0  -\n";
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (const tsTempDataRoot& run : folders) {
    run.Write("climb.pad", climb);
    ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), run.Folder(),
                                    {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
              "");
    commands.push_back(ts::GameOnDiscCopyCommand(run) + " --frames 1000 --pad-script climb.pad --game-screenshot 880 2>&1");
  }
  const std::string without = "zip -q -d '" + folders[1].Folder() + "/GMD/gmd.zip' effects/CarKickupCloudEffect.fxb";
  ASSERT_EQ(std::system(without.c_str()), 0);
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  tlImage with, bare;
  ASSERT_TRUE(tlReadPng(folders[0].Folder() + "/game-screenshot-880.png", with));
  ASSERT_TRUE(tlReadPng(folders[1].Folder() + "/game-screenshot-880.png", bare));
  // The puff left of the car, over the sky; everywhere else the two pictures are alike.
  int puff = 0;
  for (int y = 0; y < 448; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t a = with.At(x, y) & 0xFFFFFF, b = bare.At(x, y) & 0xFFFFFF;
      if (a == b) continue;
      EXPECT_TRUE(x >= 170 && x < 210 && y >= 285 && y < 335) << x << "," << y;
      EXPECT_EQ(b, kSky) << x << "," << y << ": the sky without the cloud";
      // The sand-coloured dust dulls the sky's blue.
      EXPECT_LT(a & 0xFF, kSky & 0xFF) << x << "," << y << ": 0x" << std::hex << a;
      ++puff;
    }
  }
  EXPECT_GT(puff, 100) << "the dust puff";
  EXPECT_NE(with.At(190, 310) & 0xFFFFFF, kSky) << "the middle of the puff";
}

// The same script heard: the sound written to a WAV, on a disc copy whose level loads the player's bank alone
// and plays no music, so what is heard is the robot. Its footsteps and leg moves while it walks, the jump's
// lift-off and landing, both changes of form and the car's suspension bounces sound where they fall; standing
// and driving without a change are quiet.

TEST(GameVehicleForm, TheRobotsStepsJumpLandingChangesOfFormAndBouncesAreHeardWhereTheyFall) {
  const std::filesystem::path disc = ts::BuiltDisc();
  tsTempDataRoot folder;
  folder.Write("form.pad", kFormScript);
  ASSERT_EQ(tsCopyDiscWithChanges(
                disc, folder.Folder(),
                {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""},
                 {"configs/0_defs.tmd", "\"soundVolumeMusic\" 0.800000012", "\"soundVolumeMusic\" 0"},
                 {"Levels/Sample/soundlvl.txt", "ToLoad:         3", "ToLoad:         1"},
                 {"Levels/Sample/soundlvl.txt", "\t\t\"Level\"\n\t\t\"Engine\"\n", ""}}),
            "");
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " --frames 1060 --pad-script form.pad " +
                              "--audio-out robot.wav 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  const long start = tsGameStartRefresh(output);
  ASSERT_GE(start, 0) << output;
  const std::vector<std::int16_t> samples = ts::WavSamples(folder.Folder() + "/robot.wav");
  ASSERT_FALSE(samples.empty());
  // The loudest 50 ms (root mean square over both channels) between two of the script's frames; frame K is
  // read before refresh start + 2K, a refresh lasting 1001/60000 s.
  const auto loudest = [&](int from, int to) {
    const auto sample = [&](int frame) {
      return static_cast<std::size_t>((start + 2.0 * frame) * 1001.0 / 60000.0 * 48000.0) * 2;
    };
    const std::size_t window = 4800;
    double best = 0.0;
    for (std::size_t at = sample(from); at + window <= std::min(sample(to), samples.size()); at += window / 2) {
      double sum = 0.0;
      for (std::size_t i = at; i < at + window; ++i) sum += double(samples[i]) * samples[i];
      best = std::max(best, std::sqrt(sum / window));
    }
    return best;
  };
  struct Span {
    const char* what;
    int from, to;
    bool heard;
  };
  for (const Span& s : {Span{"walking: steps and leg moves", 90, 180, true}, Span{"the jump's lift-off", 200, 214, true},
                        Span{"the landing", 222, 238, true}, Span{"standing", 276, 298, false},
                        Span{"into the car", 300, 322, true}, Span{"the suspension's bounces", 338, 360, true},
                        Span{"driving up the ramp", 395, 408, false}, Span{"back into the robot", 430, 452, true}}) {
    const double level = loudest(s.from, s.to);
    if (s.heard) {
      EXPECT_GT(level, 1000.0) << s.what;
    } else {
      EXPECT_LT(level, 50.0) << s.what;
    }
  }
}

// The car's landings hurt its driver through the game: a character whose landing threshold ("FallDamageHeight")
// is lowered to 0.3 takes the car's landing damage (type 0x4000, h / 0.3 x its "FallDamageValue" 5) when the
// robot, jumped onto the ramp's slope, folds and the car drops onto it; with the sample's threshold of 4 the
// same drop hurts nobody.
TEST(GameVehicleForm, TheCarsLandingHurtsTheDriverOnlyAboveTheCharactersThreshold) {
  // The form road's start: the walk to the ramp's foot, the jump onto its slope, the turn and the fold.
  const std::string form = kFormScript;
  const std::string kFold = form.substr(0, form.find("370"));
  const std::string kLanding = "gmGame: the car hands ";
  struct Case {
    const char* what;
    std::vector<tsDiscChange> changes;
    bool hurt;
  };
  const tsDiscChange playerOnly{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""};
  // Character 0's "FallDamageHeight", "FallDamageValue" and "FallDamageRagdolls", in that order.
  const tsDiscChange lowThreshold{"MetaGame.tdb", "\t\tNotDefault 4\n\t\tNotDefault 5\n\t\tNotDefault false",
                                  "\t\tNotDefault 0.3\n\t\tNotDefault 5\n\t\tNotDefault false"};
  const Case cases[] = {{"the sample's threshold", {playerOnly}, false},
                        {"a low threshold", {playerOnly, lowThreshold}, true}};
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (std::size_t i = 0; i < 2; ++i) {
    folders[i].Write("fold.pad", kFold);
    ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folders[i].Folder(), cases[i].changes), "");
    commands.push_back(ts::GameOnDiscCopyCommand(folders[i]) + " --frames 800 --pad-script fold.pad 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_EQ(statuses[i], 0) << outputs[i];
    const std::vector<std::string> hits = testsupport::LinesStartingWith(outputs[i], kLanding);
    ASSERT_EQ(!hits.empty(), cases[i].hurt) << outputs[i];
    // The player's robot (creature type 0x2) takes it, as fall damage.
    for (const std::string& hit : hits)
      EXPECT_NE(hit.find("of type 0x4000 to creature type 0x2"), std::string::npos) << hit;
    if (cases[i].hurt) {
      // After the fold (the car state), not before.
      EXPECT_LT(outputs[i].find("movement state 13 -> 8"), outputs[i].find(kLanding));
      // 5 x h / 0.3, h the drop's height: more than the damage value itself.
      EXPECT_GT(std::stof(hits[0].substr(kLanding.size())), 5.0f) << hits[0];
    }
  }
}

// The car rams a soldier through the game: on a disc copy where the robot arrives at the level's south-west
// corner facing +x along the south edge, with soldier 50 standing 11 m ahead and the others left out, the robot
// folds into its car and R1 drives it at the soldier, who has seen the robot, is alarmed and stands firing at it.
// The car meets the soldier's main volume (its own material, of suggested mass 500) fast enough to hurt: the
// soldier (a light grunt, creature type 0x400) takes the ram's damage off its health, down to none at the most
// (the ram that ends it hands on its whole damage), and the driver a twentieth of it, from the soldier.
TEST(GameVehicleForm, TheCarDrivenIntoASoldierTakesTheRamOffItsHealthAndATwentiethOffTheDriver) {
  constexpr const char* kRamScript = R"(0    0  -
30   0  TRIANGLE
32   0  -
40   0  R1
200  0  -
)";
  std::vector<tsDiscChange> changes = {
      {"Levels/Sample/creature.tdb", "\t\tObjectId:       46\n\t\tNotDefault -16 1 0",
       "\t\tObjectId:       46\n\t\tNotDefault -21 -7 0"},
      {"Levels/Sample/creature.tdb", "\t\tObjectId:       50\n\t\tNotDefault 1.5 -7.5 0",
       "\t\tObjectId:       50\n\t\tNotDefault 4 -7 0"}};
  // The other soldiers out: each one's "Generate" turned off.
  const struct {
    int id;
    const char* place;
  } left[] = {{31, "5.6 3.2 0.3\n\t\tDefault"},
              {60, "-7.5 5.5 0\n\t\tNotDefault 0.7071068 0 0 0.7071068"},
              {61, "0.5 5.5 0\n\t\tNotDefault 0.7071068 0 0 0.7071068"},
              {62, "-7.5 -2.5 0\n\t\tNotDefault 0.7071068 0 0 0.7071068"},
              {63, "-6 -6 0\n\t\tNotDefault 0.7071068 0 0 -0.7071068"},
              {80, "4 -7 0\n\t\tNotDefault 0.7071068 0 0 0.7071068"}};
  for (const auto& soldier : left) {
    const std::string head = "ObjectId:       " + std::to_string(soldier.id) + "\n\t\tNotDefault " + soldier.place;
    changes.push_back({"Levels/Sample/creature.tdb", head + "\n\t\tNotDefault true\n", head + "\n\t\tNotDefault false\n"});
  }
  tsTempDataRoot folder;
  folder.Write("ram.pad", kRamScript);
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(), changes), "");
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(ts::GameOnDiscCopyCommand(folder) + " --frames 500 --pad-script ram.pad 2>&1", output),
            0)
      << output;
  struct Hit {
    float amount;
    unsigned type;
    unsigned long long creature;
    float before, after;
  };
  const std::string kHands = "gmGame: the car hands ";
  std::vector<Hit> hits;
  for (const std::string& line : testsupport::LinesStartingWith(output, kHands)) {
    Hit hit{};
    ASSERT_EQ(std::sscanf(line.c_str() + kHands.size(), "%f damage of type 0x%X to creature type 0x%llX, health %f -> %f",
                          &hit.amount, &hit.type, &hit.creature, &hit.before, &hit.after),
              5)
        << line;
    hits.push_back(hit);
  }
  // The soldier fires at the robot from where it stands before the car reaches it.
  const std::size_t volley = output.find("gmCreatureLightGrunt: 50 volley 1 at (4.00, -7.00)");
  EXPECT_NE(volley, std::string::npos) << output;
  EXPECT_LT(output.find("gmCreatureLightGrunt: 50 alert reaction (sees the player)"), volley);
  EXPECT_LT(volley, output.find(kHands));
  // Rams come in pairs: the soldier's hit, then the driver's share of it.
  ASSERT_GE(hits.size(), 2u) << output;
  ASSERT_EQ(hits.size() % 2, 0u) << output;
  EXPECT_LT(output.find("movement state 13 -> 8"), output.find(kHands)) << "rammed from the car";
  for (std::size_t i = 0; i < hits.size(); i += 2) {
    SCOPED_TRACE("ram " + std::to_string(i / 2));
    const Hit& soldier = hits[i];
    const Hit& driver = hits[i + 1];
    EXPECT_EQ(soldier.creature, 0x400u);
    // Light below a force of 10000 (50 x 10000 / 18000 damage), heavy from it; never more than 50.
    EXPECT_EQ(soldier.type, soldier.amount < 50.0f * 10000.0f / 18000.0f ? 0x40u : 0x80u);
    EXPECT_GT(soldier.amount, 50.0f * 6000.0f / 18000.0f);
    EXPECT_LE(soldier.amount, 50.0f);
    EXPECT_NEAR(soldier.after, std::max(0.0f, soldier.before - soldier.amount), 0.02f);
    EXPECT_EQ(driver.creature, 0x2u);
    EXPECT_EQ(driver.type, soldier.type);
    EXPECT_NEAR(driver.amount, 0.05f * soldier.amount, 0.01f);
    EXPECT_LT(driver.after, driver.before);
  }
  // The light soldier's full health before the first ram; standing, it takes two heavy rams, the second its last
  // health (10.77 of the 49.23), and dies.
  EXPECT_FLOAT_EQ(hits[0].before, 60.0f);
  EXPECT_FLOAT_EQ(hits[hits.size() - 2].after, 0.0f) << "the last ram ends it";
  EXPECT_NE(output.find("gmShadelingDeath: 50 dies"), std::string::npos) << output;
}

}  // namespace gameVehicleFormRunTest
