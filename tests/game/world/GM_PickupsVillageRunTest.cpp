// The village's pickups in the headless game, on the village's image (build/disc/village.iso) with the pad
// script tests/game/world/pickups.pad: the placed pickups spawn where the creature data puts them (the Lorechip
// spawns nothing), walking east takes the four health orbs in order, each giving the character its energy up to
// the gauge's top, and Cross on the glide pack's panel fires its own discovery scene, whose end opens the
// Gizmite menu; Cross there fuses the glide pack. The scene's letterbox bars are black across the picture's top
// and bottom rows; before the panel is opened and after the menu closes there are none. In the scene the panel
// rises open and the disk of its kind stands over it, its animation held until five seconds after the activation.
// On a disc copy with a light soldier by the road west of the orbs, the robot stands under its fire for fifteen
// seconds and then walks over the orbs: the first two heal it by their full energy from where the hits left it.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_PicturePixels.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gmPickupsVillageRunTest {

constexpr int c_beforeShot = 100;
constexpr int c_sceneShot = 450;
// In the scene's view of the panel: nearly risen and open, then with the disk raised over it.
constexpr int c_panelShot = 490;
constexpr int c_diskShot = 540;
constexpr int c_afterShot = 1100;

std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
  return testsupport::LinesStartingWith(output, prefix);
}

class PickupsVillageRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new tsTempDataRoot;
    std::ifstream pad(std::string(ROBOTS_SOURCE_DIR) + "/tests/game/world/pickups.pad");
    std::ostringstream script;
    script << pad.rdbuf();
    s_folder->Write("pickups.pad", script.str());
    const std::string command = "cd '" + s_folder->Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" +
                                (ts::BuiltDisc() / "village.iso").string() +
                                "' --no-intro --headless --frames 2600 --pad-script pickups.pad" +
                                " --game-screenshot " + std::to_string(c_beforeShot) + " --game-screenshot " +
                                std::to_string(c_sceneShot) + " --game-screenshot " + std::to_string(c_panelShot) +
                                " --game-screenshot " + std::to_string(c_diskShot) + " --game-screenshot " +
                                std::to_string(c_afterShot) +
                                " 2>&1";
    s_status = testsupport::RunCommand(command, *s_output);
  }
  static void TearDownTestSuite() {
    delete s_folder;
    s_folder = nullptr;
  }
  static tlImage Picture(int frame) {
    tlImage picture;
    EXPECT_TRUE(tlReadPng(s_folder->Folder() + "/game-screenshot-" + std::to_string(frame) + ".png", picture))
        << frame;
    return picture;
  }

  static tsTempDataRoot* s_folder;
  static std::string* s_output;
  static int s_status;
};

tsTempDataRoot* PickupsVillageRun::s_folder = nullptr;
std::string* PickupsVillageRun::s_output = new std::string;
int PickupsVillageRun::s_status = -1;

TEST_F(PickupsVillageRun, ThePlacedPickupsSpawnWhereTheDataPutsThemButTheLorechip) {
  ASSERT_EQ(s_status, 0) << *s_output;
  EXPECT_EQ(Lines(*s_output, "gmPickupPlaced "),
            (std::vector<std::string>{"gmPickupPlaced 3000: pickup type 0 at (-96.0, 0.0, 1.0)",
                                      "gmPickupPlaced 3001: pickup type 0 at (-92.0, 0.0, 1.0)",
                                      "gmPickupPlaced 3002: pickup type 1 at (-88.0, 0.0, 1.0)",
                                      "gmPickupPlaced 3003: pickup type 1 at (-84.0, 0.0, 1.0)",
                                      "gmPickupPlaced 3004: pickup type 28 at (-78.0, 0.0, 0.0)",
                                      "gmPickupPlaced 3005: pickup type 2 at (-69.0, 4.0, 0.0)",
                                      "gmPickupPlaced 3007: pickup type 5 at (68.0, 12.0, 0.0)"}))
      << *s_output;
}

TEST_F(PickupsVillageRun, TheFourOrbsAreTakenInOrderOnTheGroundEachGivingItsEnergyUpToTheTop) {
  ASSERT_EQ(s_status, 0) << *s_output;
  const std::vector<std::string> orbs = Lines(*s_output, "gmPickupHealth: ");
  ASSERT_EQ(orbs.size(), 4u) << *s_output;
  const char* const places[] = {"small orb at (-96.0, 0.0, 0.0) gives 15", "small orb at (-92.0, 0.0, 0.0) gives 15",
                                "large orb at (-88.0, 0.0, 0.0) gives 40", "large orb at (-84.0, 0.0, 0.0) gives 40"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(orbs[i]);
    EXPECT_EQ(orbs[i].find(places[i]), std::string("gmPickupHealth: ").size()) << "dropped onto the road's ground";
    float before = 0.0f, after = 0.0f, top = 0.0f;
    const std::size_t at = orbs[i].find(": energy ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(orbs[i].c_str() + at, ": energy %f -> %f of %f", &before, &after, &top), 3);
    const float gift = i < 2 ? 15.0f : 40.0f;
    EXPECT_FLOAT_EQ(after, std::min(before + gift, top)) << "healed by the orb's energy, clamped at the top";
  }
}

TEST_F(PickupsVillageRun, TheGlidePanelOpensThroughItsSceneIntoTheGizmiteMenu) {
  ASSERT_EQ(s_status, 0) << *s_output;
  const std::string& out = *s_output;
  const std::size_t activated =
      out.find("gmPickupPanel: type 28 at (-78.0, 0.0, 0.0) activated: \"CS_GizmiteDiscoveryGlide\", show 22.0 s");
  ASSERT_NE(activated, std::string::npos) << out;
  const std::size_t starts = out.find("gmCutSceneScript: \"Levels/Village/Cinema/GizmiteDiscoveryGlide.cs\" starts");
  const std::size_t ends = out.find("gmCutSceneScript: \"Levels/Village/Cinema/GizmiteDiscoveryGlide.cs\" ends");
  const std::size_t menu = out.find("feScreen: \"GizmitePickupMenu\" active");
  ASSERT_NE(starts, std::string::npos);
  ASSERT_NE(ends, std::string::npos);
  ASSERT_NE(menu, std::string::npos);
  EXPECT_LT(activated, starts);
  EXPECT_LT(starts, ends);
  EXPECT_LT(ends, menu) << "the menu opens as the scene ends";
  EXPECT_EQ(out.find("gmPickupPanel: type 2 "), std::string::npos) << "the sidekick panel is left shut";

  // The letterbox: black bars over the top and bottom rows during the scene, none before or after it.
  const tlImage before = Picture(c_beforeShot);
  const tlImage scene = Picture(c_sceneShot);
  const tlImage after = Picture(c_afterShot);
  for (const int x : {10, 320, 630}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(tsRgb(scene, x, 5), 0x000000u);
    EXPECT_EQ(tsRgb(scene, x, scene.height - 5), 0x000000u);
    EXPECT_NE(tsRgb(before, x, 5), 0x000000u) << "sky";
    EXPECT_NE(tsRgb(after, x, 5), 0x000000u) << "sky";
  }
}

// The scene's camera looks across the road at the glide pack's panel. Three seconds after the activation the
// panel has risen two units with its lids swung open, drawn at its full size (a block some 0.7 across, not the
// tenth of it its model holds): white where the trees stand behind it. The disk is not out yet: the trees show
// above the panel. Then the shared disk model of its kind stands over the panel, turning: its hub and the
// alternative tops white and grey, and the ring seen edge-on a pale bar across it, where the trees were.
TEST_F(PickupsVillageRun, TheOpenedPanelShowsItsDiskRaisedOverIt) {
  ASSERT_EQ(s_status, 0) << *s_output;
  const tlImage panel = Picture(c_panelShot);
  const tlImage disk = Picture(c_diskShot);
  EXPECT_EQ(tsRgb(panel, 300, 300), 0xFEFEFEu) << "the panel's block";
  EXPECT_EQ(tsRgb(panel, 340, 300), 0xFEFEFEu) << "the panel's block";
  const struct {
    const char* what;
    int x, y;
    std::uint32_t before, withDisk;
  } pixels[] = {
      {"a top's shaded side", 311, 246, 0x1E501Cu, 0x7F7F80u},
      {"the hub", 320, 262, 0x255A20u, 0xFEFEFEu},
      {"the hub", 326, 258, 0x276324u, 0xFEFEFEu},
      {"the ring edge-on", 350, 269, 0x2A2B12u, 0xEFF2F1u},
  };
  for (const auto& p : pixels) {
    SCOPED_TRACE(::testing::Message() << p.what << " at " << p.x << ", " << p.y);
    EXPECT_EQ(tsRgb(panel, p.x, p.y), p.before) << "the trees, before the disk is out";
    EXPECT_EQ(tsRgb(disk, p.x, p.y), p.withDisk);
  }
}

// The glide pack's disk is loaded with its animation paused, and it stays paused through the panel's opening
// until five seconds after the activation, once.
TEST_F(PickupsVillageRun, TheDiskAnimatesOnlyFiveSecondsAfterTheActivation) {
  ASSERT_EQ(s_status, 0) << *s_output;
  const std::string& out = *s_output;
  const std::vector<std::string> loaded = Lines(out, "gmPickupManager: type 28 draws the disk ");
  ASSERT_EQ(loaded.size(), 1u) << out;
  EXPECT_NE(loaded[0].find(", its animation paused"), std::string::npos) << loaded[0];
  const std::size_t activated = out.find("gmPickupPanel: type 28 at ");
  const std::vector<std::string> animates = Lines(out, "gmPickupGizmite: type 28's disk animates ");
  ASSERT_EQ(animates.size(), 1u) << out;
  EXPECT_EQ(animates[0], "gmPickupGizmite: type 28's disk animates 5.0 s after its activation");
  EXPECT_LT(activated, out.find(animates[0]));
}

// The robot waits at the arrival while the soldier (9 north of the road, facing it) fires, then walks east.
constexpr const char* c_hurtScript = "0 0 -\n450 0 - 128 128 128 0\n570 0 - 128 128 128 128\n";

TEST(PickupsVillageHurtRun, OrbsHealTheEnergyTheSoldiersHitsTook) {
  tsTempDataRoot root;
  const std::string soldier =
      "\t~CreatureLightGrunt\n\t{\n\t\tObjectId:       3090\n\t\tNotDefault -97 9 0\n"
      "\t\tNotDefault 0.7071 0 0 -0.7071\n\t\tNotDefault true\n\t\tNotDefault 501\n\t\tNotDefault 1\n\t}\n";
  const std::string firstOrb = "\t~PickupPlaced\n\t{\n\t\tObjectId:       3000\n";
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), root.Folder(),
                                  {{"configs/0_defs.tmd", "\"levelDirectory\" \"\" \"\"",
                                    "\"levelDirectory\" \"Levels/Village/\" \"\""},
                                   {"Levels/Village/creature.tdb", firstOrb, soldier + firstOrb}}),
            "");
  root.Write("hurt.pad", c_hurtScript);
  std::string output;
  ASSERT_EQ(testsupport::RunCommand("cd '" + root.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                                        "' --data-root . --host-files --no-intro --headless --frames 1600"
                                        " --pad-script hurt.pad 2>&1",
                                    output),
            0)
      << output;
  // The energy the hits left before the first orb.
  const std::size_t firstTaken = output.find("gmPickupHealth: ");
  ASSERT_NE(firstTaken, std::string::npos) << output;
  const std::vector<std::string> hits = Lines(output.substr(0, firstTaken), "gmMorphonCreature: takes ");
  ASSERT_FALSE(hits.empty()) << output;
  float health = 0.0f, top = 0.0f;
  ASSERT_EQ(std::sscanf(hits.back().c_str() + hits.back().find("; health "), "; health %f of %f", &health, &top), 2);
  ASSERT_LE(health, top - 30.0f) << "hurt by more than the two small orbs give";
  const std::vector<std::string> orbs = Lines(output, "gmPickupHealth: ");
  ASSERT_GE(orbs.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(orbs[i]);
    float before = 0.0f, after = 0.0f, gaugeTop = 0.0f;
    ASSERT_EQ(std::sscanf(orbs[i].c_str() + orbs[i].find(": energy "), ": energy %f -> %f of %f", &before, &after,
                          &gaugeTop),
              3);
    EXPECT_FLOAT_EQ(before, health);
    EXPECT_FLOAT_EQ(after, health + 15.0f);
    health = after;
  }
}

}  // namespace gmPickupsVillageRunTest
