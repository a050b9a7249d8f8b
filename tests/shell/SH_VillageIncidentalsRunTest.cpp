// The village's incidental props, played headless from its own image (build/disc/village.iso): the level's
// incidental scene gathers the eight crates, two barrels and the record drawn by no logic east of the square,
// from the two prototypes of the village's prototype file, and the robot walking up to the first row sees the
// crates standing ahead of it. Shot, a crate bursts into its planks, which fly, fall and are gone; run into,
// each crate of the row bursts in turn. Further east the gate, an automatic door, raises its leaf as the robot
// comes near; beyond it the house's door slides up, the lever opens the hinged gate and the lift carries the
// robot up, and the robot walks off it onto the rickety bridge, which sags under it. South of the way a toggle
// switch wakes the bunker, whose door lets out its two grunts one after the other, and shots bring the wooden hut
// down in its two stages. Two runs show the same pictures; with "enableIncidentals" off nothing is read.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_PicturePixels.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace shVillageIncidentalsRunTest {

constexpr const char* kGathered =
    "gmIncidentalScene: 11 records and 9 streamlined objects from 11 prototypes, 107 record slots\n";

std::string VillageCommand(const tsTempDataRoot& folder, const std::string& arguments) {
  return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" +
         (ts::BuiltDisc() / "village.iso").string() + "' --no-intro --headless " + arguments + " 2>&1";
}

// The village played with the checkout's pad script tests/shell/PAD (copied into the folder as "run.pad") and
// the arguments; the run's output, the run ending with status 0.
std::string PlayVillage(const tsTempDataRoot& folder, const char* pad, const std::string& arguments) {
  folder.Write("run.pad", ts::CheckoutFile(std::string("tests/shell/") + pad));
  std::string output;
  EXPECT_EQ(testsupport::RunCommand(VillageCommand(folder, "--pad-script run.pad " + arguments), output), 0) << output;
  return output;
}

// A pixel of the game's frame FRAME (its screenshot "game-screenshot-FRAME.png" in the folder).
struct FramePixel {
  int frame, x, y;
  std::uint32_t rgb;
};

void ExpectPixels(const tsTempDataRoot& folder, std::span<const FramePixel> pixels) {
  for (const FramePixel& p : pixels) {
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(p.frame) + ".png", picture));
    EXPECT_EQ(tsRgb(picture, p.x, p.y), p.rgb) << p.frame << ": " << p.x << ", " << p.y;
  }
}

// Plays PAD again for FRAMES refreshes and compares its frame hashes with the first run's over those refreshes
// (a run taking screenshots can go on past the refreshes asked for, until its last picture is taken).
void ExpectASecondRunAlike(const tsTempDataRoot& folder, const char* pad, const std::string& first,
                           std::size_t frames) {
  std::vector<std::string> hashes = tsFrameHashes(first);
  ASSERT_GE(hashes.size(), frames);
  hashes.resize(frames);
  const std::string second = PlayVillage(folder, pad, "--frames " + std::to_string(frames) + " --frame-hash");
  std::vector<std::string> again = tsFrameHashes(second);
  ASSERT_GE(again.size(), frames);
  again.resize(frames);
  EXPECT_EQ(again, hashes) << "a second run shows the same pictures";
}

// The village's image draws in 24-bit colour: the sky's pale blue, the HUD's white.
constexpr std::uint32_t kSky = 0xB7D7EF;
constexpr std::uint32_t kWhite = 0xFEFEFE;

// Refresh 1700: the robot stands at (-12, 8) facing east; the crates of the first row (x 14 to 23, 2.4 high)
// stand ahead, one under the aiming ring and one further left, with a barrel beyond it, on the grass and under
// the sky. Each shows its own texture, lit: a crate's light planks with their dark seams, the barrel's dark red
// staves girt by grey hoops.
constexpr std::uint32_t kPlank = 0xBF8949;
TEST(VillageIncidentalsRun, TheCratesStandEastOfTheSquareAndTwoRunsShowTheSamePictures) {
  tsTempDataRoot folder;
  const std::string output =
      PlayVillage(folder, "village_crates.pad", "--frames 1720 --frame-hash --game-screenshot 1700");
  EXPECT_NE(output.find(kGathered), std::string::npos) << output;
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-1700.png", picture));
  const struct {
    int x, y;
    std::uint32_t rgb;
  } pixels[] = {{240, 210, kPlank},   {240, 215, 0x7A5228},    {240, 220, kPlank},   {325, 238, 0x623F1D},
                {165, 200, 0x6A2A1C}, {165, 210, 0x6D696C}, {175, 180, kSky}, {100, 232, 0x457C27}};
  for (const auto& p : pixels) EXPECT_EQ(tsRgb(picture, p.x, p.y), p.rgb) << p.x << ", " << p.y;

  ExpectASecondRunAlike(folder, "village_crates.pad", output, 1200);
}

std::string Burst(const char* at) {
  return std::string("gmIncidentalScene: \"Crate\" at (") + at + ", 0.00) bursts into 6 pieces\n";
}

// The robot stops some 20 short of the first row and fires its machine gun along it from refresh 700. The shots
// burst the row's four crates, nearest first; the second row and the barrels stand. Game frame 1406: the first
// crate stands under the aiming ring, a plank and a seam of its texture; 1452: its planks fly, one over the sky
// left of the ring (its seam), and the grass shows where the crate's foot stood; 1612: the planks are gone, sky
// and grass where they were. (Game frames, counted from the level's first, as the pad script's are: the
// pictures stay with the shots however long the disc takes to load.)
TEST(VillageIncidentalsRun, ShotCratesBurstIntoPlanksThatFlyFallAndAreGone) {
  tsTempDataRoot folder;
  const std::string output = PlayVillage(
      folder, "village_crate_shot.pad", "--frames 1900 --frame-hash --game-screenshot 1406 --game-screenshot 1452 --game-screenshot 1612");
  std::size_t last = 0;
  for (const char* at : {"14.00, 8.00", "17.00, 8.00", "20.00, 8.00", "23.00, 8.00"}) {
    const std::size_t found = output.find(Burst(at));
    ASSERT_NE(found, std::string::npos) << at << "\n" << output;
    EXPECT_GE(found, last) << at << " bursts after the crate before it";
    last = found;
  }
  EXPECT_EQ(output.find(", 12.00, 0.00) bursts"), std::string::npos) << "the second row stands";
  EXPECT_EQ(output.find("\"Barrel\""), std::string::npos) << "the barrels stand";

  const FramePixel pixels[] = {{1406, 310, 240, kPlank},    {1406, 325, 245, 0x5B3A1A}, {1406, 300, 210, kSky},
                {1452, 300, 205, 0x5D3B1A},     {1452, 325, 245, 0x4E842E}, {1612, 330, 240, 0x4E852F},
                {1612, 300, 210, kSky},      {1612, 350, 205, 0xB8D7EF}};
  ExpectPixels(folder, pixels);

  // The game's screenshots run on past the refreshes asked for when the last one falls beyond them (how many
  // refreshes the level takes to load moves it): the second run is held to those.
  ExpectASecondRunAlike(folder, "village_crate_shot.pad", output, 1900);
}

// The robot runs on east along the first row: each crate it runs into bursts, in the row's order, and the robot
// runs on through the row; the second row and the barrels, beside its way, stand.
TEST(VillageIncidentalsRun, RunIntoTheCratesOfTheRowBurstInTurn) {
  tsTempDataRoot folder;
  const std::string output = PlayVillage(folder, "village_crate_walk.pad", "--frames 2000");
  std::size_t last = 0;
  for (const char* at : {"14.00, 8.00", "17.00, 8.00", "20.00, 8.00", "23.00, 8.00"}) {
    const std::size_t found = output.find(Burst(at));
    ASSERT_NE(found, std::string::npos) << at << "\n" << output;
    EXPECT_GT(found, last) << at << " bursts after the crate before it";
    last = found;
  }
  EXPECT_EQ(output.find(", 12.00, 0.00) bursts"), std::string::npos) << "the second row stands";
  EXPECT_EQ(output.find("\"Barrel\""), std::string::npos) << "the barrels stand";
}

// The robot runs east along the way out of the start, through the square (whose cut scene and movie hold it
// still), and on until it stands just short of the gate at (40, 0), within the 8 that open it. Game frame 980
// (refresh 1960 of the game): the gate's wooden leaf stands closed between its white posts, across the way under
// the aiming ring, sky above it; 1100: its clip has lifted the leaf over the top of the picture (its planks'
// seams there), and the way shows through: the grass where the leaf's foot stood and, 12 beyond, the house's
// closed door in its white wall.
TEST(VillageIncidentalsRun, TheGatesLeafRisesAsTheRobotComesNear) {
  tsTempDataRoot folder;
  const std::string output = PlayVillage(folder, "village_gate.pad",
                                         "--frames 2260 --frame-hash --game-screenshot 1960 --game-screenshot 2200");
  EXPECT_NE(output.find(kGathered), std::string::npos) << output;
  const FramePixel pixels[] = {{1960, 270, 230, kPlank}, {1960, 270, 190, 0xA3733C}, {1960, 270, 60, kSky},    {1960, 220, 200, kWhite},
                {2200, 250, 300, 0x4A812B}, {2200, 300, 180, 0xB98547}, {2200, 200, 150, kWhite},
                {2200, 270, 30, 0x5C3A1A},     {2200, 300, 80, 0x5B3A1A}};
  ExpectPixels(folder, pixels);
  // The game's screenshots run on past the refreshes asked for: the second run is held to those.
  ExpectASecondRunAlike(folder, "village_gate.pad", output, 2260);
}

// The east quarter beyond the gate, on the robot's way (village_east_objects.pad): game frame 1150 (refresh 2300):
// the robot stands in the house's doorway, the door slid up out of the picture, the white walls either side and
// the way east showing through, the hinged gate's seam under the ring and over it, high up ahead, the first plank
// of the bridge that leads on from the lift's top; it has pulled the lever north of the way
// (its debug line) and at 1270 the gate's two wooden leaves stand swung back east, either side of the way and
// its grass; it has walked onto the lift and called it: at 1730 it rides the raised platform (its planks under
// it, the switch's white knob on the left), the prompt's text along the bottom, and ahead the rickety bridge's
// deck leads on from the platform's edge, hanging a little at rest, to its far end under the sky. The robot walks
// off the lift onto the bridge: on its first plank the bridge hangs 0.56 below its ends; standing in the middle
// of the middle plank it weighs 250 on each of the plank's nodes and the bridge sags deeper, past 1.5 (some 1.9
// by the spring's capped pull). At 2150 it stands in the sag, the deck under it and around it, and ahead the deck
// rises again to the bridge's far end, up over the ring's foot, the sky above it.
TEST(VillageIncidentalsRun, TheEastQuartersDoorLeverGateLiftAndBridgeWorkOnTheRobotsWay) {
  tsTempDataRoot folder;
  const std::string output =
      PlayVillage(folder, "village_east_objects.pad",
                  "--frames 4620 --frame-hash --game-screenshot 2600 --game-screenshot 2840 --game-screenshot 3760"
                  " --game-screenshot 4600");
  std::size_t last = 0;
  for (const char* line : {"gmIncidentalObjectDoor at (52.00, 0.00): open\n",
                           "gmIncidentalObjectSwitch at (58.00, 1.50): used\n",
                           "gmIncidentalObjectDoor at (64.00, 0.00): open\n",
                           "gmIncidentalObjectLift at (74.50, -2.50): called to stop 1\n",
                           "gmIncidentalObjectLift at (74.50, -2.50): at stop 1\n",
                           "gmIncidentalObjectRicketyBridge at (125.60, -12.61): the player on plank 0, the bridge ",
                           "gmIncidentalObjectRicketyBridge at (125.60, -12.61): hangs 1.5 below its ends\n",
                           "gmIncidentalObjectRicketyBridge at (125.60, -12.61): the player on plank 1, the bridge "}) {
    const std::size_t found = output.find(line, last);
    ASSERT_NE(found, std::string::npos) << line << output;
    EXPECT_GT(found, last) << line << " in its order";
    last = found;
  }
  // How far the bridge hangs as the robot steps onto its first plank and onto the middle one.
  const auto sagAt = [&](const char* plank) {
    const std::string line = std::string("the player on plank ") + plank + ", the bridge ";
    const std::size_t at = output.find(line);
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + line.size());
  };
  EXPECT_NEAR(sagAt("0"), 0.55, 0.1) << "at rest";
  EXPECT_GT(sagAt("1"), 1.5) << "under the robot";
  EXPECT_EQ(output.find("the player off the bridge"), std::string::npos) << "it stays on";
  // (A plank turned from the light reads 0xB98547.)
  const FramePixel pixels[] = {{2600, 5, 200, kWhite},   {2600, 600, 300, kWhite}, {2600, 300, 120, kSky},   {2600, 250, 320, 0x538933},
                {2600, 350, 150, 0xB98547}, {2840, 220, 300, kPlank}, {2840, 500, 282, 0x5C3A1A},  {2840, 300, 230, 0x477E29},
                {2840, 300, 150, kSky},   {3760, 300, 400, kPlank}, {3760, 200, 300, kWhite}, {3760, 600, 330, kPlank},
                {3760, 320, 230, kPlank}, {3760, 320, 215, kSky},   {3760, 600, 250, kSky},
                {4600, 320, 240, 0x5C3A1A},  {4600, 320, 254, 0xB37F43}, {4600, 320, 205, kSky},   {4600, 620, 320, 0xB88446},
                {4600, 600, 250, kSky},   {4600, 50, 250, kSky}};
  ExpectPixels(folder, pixels);
  // The second run is held to the lever and the gate, which come first.
  ExpectASecondRunAlike(folder, "village_east_objects.pad", output, 2860);
}

// South of the way before the gate (village_east_bunker.pad): the robot stops by the toggle switch and throws it.
// Its event wakes the bunker's spawner, which lets out its first light grunt at the spawn point before the door;
// the grunt's move out to its node opens the door, which holds open, closes and fires "EastBunker_Finished";
// only then, the first one out, does the second come, and the door opens and closes again for it. Each grunt
// comes out scripted, following its nodes (goal 11); at its node it leaves that goal for the attack, sees the
// robot from there and fires at him. Game frame 720 (refresh 1440): the bunker ahead, white, its wooden door shut
// under the ring; 750: the door slid up and the first grunt in the doorway, right of the ring, the grass where the
// grunts will stand still bare; 1100: the door shut again and the two grunts out at their nodes either side of
// the way, their bolts' glow about the robot tinting the door's lower planks beside it. The switch's box, low on
// the right beside the robot, is white until it is thrown and then green ("SwitchLit" on its lit mesh: the
// material's white times 0.25, 1, 0.25), its wooden handle keeping its own colour. Two runs show the same
// pictures.
TEST(VillageIncidentalsRun, TheToggleSwitchWakesTheBunkerWhichLetsOutItsTwoGruntsThroughItsDoor) {
  tsTempDataRoot folder;
  const std::string output = PlayVillage(
      folder, "village_east_bunker.pad",
      "--frames 2220 --frame-hash --game-screenshot 1440 --game-screenshot 1500 --game-screenshot 2200");
  std::size_t last = 0;
  for (const char* line : {"gmIncidentalObjectToggleSwitch at (31.00, -11.00): switched on\n",
                           "gmCreatureSpawnerBalanced: spawner 506 spawns creature 503 at 40.80 -10.00 0.00\n",
                           "gmIncidentalObjectBunker at (44.00, -10.00): the door opens\n",
                           "gmAIGoal_FollowNodes: creature 503 moves for (37.00, -13.00) and triggers \"EastBunker\"\n",
                           "gmIncidentalObjectBunker at (44.00, -10.00): the door has closed\n",
                           "gmCreatureSpawnerBalanced: spawner 506 spawns creature 504 at 40.80 -10.00 0.00\n",
                           "gmIncidentalObjectBunker at (44.00, -10.00): the door opens\n",
                           "gmAIGoal_FollowNodes: creature 504 moves for (37.00, -7.00) and triggers \"EastBunker\"\n",
                           "gmIncidentalObjectBunker at (44.00, -10.00): the door has closed\n"}) {
    const std::size_t found = output.find(line, last);
    ASSERT_NE(found, std::string::npos) << line << output;
    last = found + 1;
  }
  EXPECT_EQ(output.find("gmCreatureSpawnerBalanced: spawner 506 spawns", last), std::string::npos) << "two in all";
  // Each grunt's own road: scripted out along its nodes, then at its node an ordinary soldier that sees the robot
  // and fires its first volley from there.
  for (const auto& [id, node] : {std::pair{503, "37.00 -13.00"}, std::pair{504, "37.00 -7.00"}}) {
    SCOPED_TRACE(id);
    const std::string soldier = "gmCreatureLightGrunt: " + std::to_string(id) + " ";
    std::string volley = std::string("volley 1 at (") + node + ")";
    volley.replace(volley.find(' ', 13), 1, ", ");
    std::size_t at = 0;
    for (const std::string& line : {soldier + "goal 23 -> 11\n", soldier + "alert\n", soldier + "goal 11 -> 1\n",
                                    soldier + "at " + node + " sees the player at ", soldier + volley}) {
      const std::size_t found = output.find(line, at);
      ASSERT_NE(found, std::string::npos) << line;
      at = found;
    }
  }
  const FramePixel pixels[] = {{1440, 340, 245, 0xBF8A4A}, {1440, 340, 235, 0xA0713B}, {1440, 320, 180, kWhite}, {1440, 160, 260, 0x4F8630},
                {1440, 490, 250, 0x467D28}, {1500, 320, 180, kPlank}, {1500, 360, 225, 0x808080}, {1500, 360, 235, 0x898989},
                {1500, 340, 245, 0xFCFCFC},   {1500, 160, 260, 0x457C27}, {1500, 205, 260, 0x477E29},
                {2200, 300, 235, 0xA0713B}, {2200, 320, 180, kWhite}, {2200, 160, 250, 0x7F7E7E}, {2200, 155, 270, 0x7F7E7E},
                {2200, 625, 270, 0x7F7F7F},
                {1440, 490, 345, kWhite},   {1440, 520, 400, 0xFCFDFC}, {1500, 490, 345, 0x3FFE3F},   {1500, 520, 400, 0x3FFE3F},
                {2200, 490, 345, 0x3FFE3E},     {1500, 465, 300, 0xB98547}};
  ExpectPixels(folder, pixels);
  ExpectASecondRunAlike(folder, "village_east_bunker.pad", output, 2220);
}

// Further south (village_east_hut.pad): the robot stops some 14 short of the wooden hut and fires its machine gun
// at it. A wooden hut takes 1.75 times each bullet's damage: its first stage goes (its debug line), its roof's
// four blocks fly off as rubble, and then its second, the upper course flying off in turn. Game frame 700
// (refresh 1400): the whole hut ahead under the ring, its roof up to some 110 from the picture's top, the sky
// above it; 710: the roof's blocks in the air over the standing walls; 1000: only the lower course stands, the
// sky where the walls and roof were, the rubble gone.
TEST(VillageIncidentalsRun, ShotTheHutLosesItsTwoStagesAndItsRubbleFlies) {
  tsTempDataRoot folder;
  const std::string output = PlayVillage(
      folder, "village_east_hut.pad",
      "--frames 2020 --frame-hash --game-screenshot 1400 --game-screenshot 1420 --game-screenshot 2000");
  const std::size_t first = output.find("gmIncidentalObjectBuilding at (30.00, -22.00): down to stage 1 of 2\n");
  ASSERT_NE(first, std::string::npos) << output;
  EXPECT_NE(output.find("gmIncidentalObjectBuilding at (30.00, -22.00): down to stage 2 of 2\n", first),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find("gmIncidentalObjectBunker"), std::string::npos) << "the bunker stands shut";
  const FramePixel pixels[] = {{1400, 330, 120, kPlank}, {1400, 330, 150, 0xB88446}, {1400, 330, 250, 0x613E1C}, {1400, 340, 90, 0xB7D8EF},
                {1420, 340, 90, 0xB89D78}, {1420, 330, 180, 0x603D1C},  {2000, 330, 120, kSky},  {2000, 330, 150, kSky},
                {2000, 330, 180, kSky},    {2000, 330, 250, 0x613E1C}};
  ExpectPixels(folder, pixels);
  ExpectASecondRunAlike(folder, "village_east_hut.pad", output, 2020);
}

// A copy of the village whose configuration switches the incidentals off: neither file is read.
TEST(VillageIncidentalsRun, WithIncidentalsSwitchedOffNothingIsGathered) {
  tsTempDataRoot folder;
  const std::string copy = folder.Folder() + "/copy";
  std::filesystem::create_directories(copy);
  const std::vector<tsDiscChange> changes = {
      {"configs/0_defs.tmd", "\"levelDirectory\" \"\" \"\"", "\"levelDirectory\" \"Levels/Village/\" \"\""},
      {"configs/0_defs.tmd", "\"enableIncidentals\" true", "\"enableIncidentals\" false"}};
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), copy, changes), "");
  std::string output;
  ASSERT_EQ(testsupport::RunCommand("cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --data-root '" + copy +
                                        "' --host-files --no-intro --headless --frames 1100 2>&1",
                                    output),
            0)
      << output;
  EXPECT_NE(output.find("gmMorphonCreature: arrives through warp gate 0"), std::string::npos) << output;
  EXPECT_EQ(output.find("gmIncidentalScene:"), std::string::npos) << output;
}

}  // namespace shVillageIncidentalsRunTest
