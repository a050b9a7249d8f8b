// The village square's cut scene, played headless from the village's image (build/disc/village.iso): walking
// straight ahead from warp gate 0 takes the robot a hundred units east into the square at the village's centre,
// where its trigger fires "CS_SampleTrigger"; the playlist's script and its serialised twin start together, the
// HUD goes, the letterbox bars come in as the camera cuts to the view across the square (the robot on the
// grass), the picture fades to black for the episode's introduction movie, which holds the game, and fades back
// in on the far side, where the camera pans; at the end it returns behind the robot with the HUD back. Cross (command 7) skips the scene: both
// scripts end in that frame. The configuration's "cutScenes" decides what is loaded: "Off" loads no script, so
// the trigger fires and nothing plays; "NoHQ" holds back only the "HQ_" events, so the square's scene plays with
// its movie; "NoMovies" plays the scene without the movie.
// Every run of the suite is long (the walk to the square), so they are started together once.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace shVillageCutSceneRunTest {

std::filesystem::path VillageImage() { return ts::BuiltDisc() / "village.iso"; }

std::string VillageCommand(const tsTempDataRoot& folder, const std::string& arguments) {
  return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" + VillageImage().string() +
         "' --no-intro --headless " + arguments + " 2>&1";
}

// Ahead (+x) from frame 10 to 518: into the square's trigger, which the robot reaches at game frame 517.
constexpr const char* kIntoTheSquare = "0 0 -\n10 0 - 128 128 128 0\n518 0 - 128 128 128 128\n";
constexpr const char* kScript = "\"Levels/Village/Cinema/SampleTrigger.cs\"";
constexpr const char* kTwin = "\"Levels/Village/Cinema/SampleTrigger.cst\"";
constexpr const char* kFires = "gmCreatureTrigger: trigger 2 fires \"CS_SampleTrigger\"";
// Pictures: held across the square, panning on the far side after the movie, back behind the robot.
constexpr int kAcross = 1080;
constexpr int kFarSide = 1560;
constexpr int kBack = 1720;
// (The runs end after the movie: a run that ends while it plays is not what these show.)
constexpr const char* kPlayArguments =
    "--frames 2100 --pad-script square.pad --frame-hash --game-screenshot 1080 --game-screenshot 1560 "
    "--game-screenshot 1720";

bool Has(const std::string& output, const std::string& line) { return output.find(line + "\n") != std::string::npos; }

// The frame hashes of the run, in order.
std::vector<std::string> Hashes(const std::string& output) {
  std::vector<std::string> hashes;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("frame ", 0) == 0) hashes.push_back(line);
  }
  return hashes;
}

std::uint32_t Rgb(const std::string& folder, int frame, int x, int y) {
  tlImage picture;
  const std::string file = folder + "/game-screenshot-" + std::to_string(frame) + ".png";
  if (!tlReadPng(file, picture)) {
    ADD_FAILURE() << "no picture " << file;
    return 0;
  }
  return picture.At(x, y) & 0xFFFFFF;
}

// The HUD's bar at the top left and its rings at the bottom left; sky and grass where they are hidden. The
// village's image draws in 24-bit colour; the copies of the disc's folder, in 16-bit (kCopy...).
constexpr int kBarX = 140, kBarY = 82, kRingsX = 90, kRingsY = 368;
constexpr std::uint32_t kHud = 0xFEFEFE, kSky = 0xB8D8F0;
constexpr std::uint32_t kCopyHud = 0xF8F8F8, kCopyGrass = 0x488028;

struct ConfigRun {
  const char* value;
  bool plays;
  bool movie;
};
// "NoMovies" plays the scene without its movie.
constexpr ConfigRun kConfigRuns[] = {{"Off", false, false}, {"NoHQ", true, true}, {"NoMovies", true, false}};

// A disc copy that starts in the village with "cutScenes" set to `value`.
struct VillageWithCutScenes {
  explicit VillageWithCutScenes(const char* value) {
    const std::string config = "configs/0_defs.tmd";
    error = tsCopyDiscWithChanges(
        ts::BuiltDisc(), folder.Folder(),
        {{config, "\"levelDirectory\" \"\" \"\"", "\"levelDirectory\" \"Levels/Village/\" \"\""},
         {config, "\"cutScenes\" \"Play\"", std::string("\"cutScenes\" \"") + value + "\""}});
    folder.Write("square.pad", kIntoTheSquare);
  }
  tsTempDataRoot folder;
  std::string error;
};

class VillageCutSceneRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_play = std::make_unique<tsTempDataRoot>();
    s_twin = std::make_unique<tsTempDataRoot>();
    s_skip = std::make_unique<tsTempDataRoot>();
    for (tsTempDataRoot* folder : {s_play.get(), s_twin.get()}) folder->Write("square.pad", kIntoTheSquare);
    // Cross shortly after the scene starts.
    s_skip->Write("skip.pad", std::string(kIntoTheSquare) + "560 0 Cross\n564 0 -\n");
    std::vector<std::string> commands = {
        VillageCommand(*s_play, kPlayArguments), VillageCommand(*s_twin, kPlayArguments),
        VillageCommand(*s_skip, "--frames 1420 --pad-script skip.pad --game-screenshot 1140")};
    s_configs.clear();
    for (const ConfigRun& run : kConfigRuns) {
      s_configs.push_back(std::make_unique<VillageWithCutScenes>(run.value));
      commands.push_back(ts::GameOnDiscCopyCommand(s_configs.back()->folder) +
                         " --frames 1650 --pad-script square.pad --game-screenshot 1100 2>&1");
    }
    s_statuses = testsupport::RunCommands(commands, s_outputs);
  }
  static void TearDownTestSuite() {
    s_play.reset();
    s_twin.reset();
    s_skip.reset();
    s_configs.clear();
  }
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage(); }

  static const std::string& Output(std::size_t run) { return s_outputs.at(run); }
  static int Status(std::size_t run) { return s_statuses.at(run); }

  static inline std::unique_ptr<tsTempDataRoot> s_play, s_twin, s_skip;
  static inline std::vector<std::unique_ptr<VillageWithCutScenes>> s_configs;
  static inline std::vector<std::string> s_outputs;
  static inline std::vector<int> s_statuses;
};

TEST_F(VillageCutSceneRun, TheSquaresTriggerPlaysTheSceneWithoutTheHUDAndTheCameraComesBackBehindTheRobot) {
  const std::string& output = Output(0);
  ASSERT_EQ(Status(0), 0) << output;
  EXPECT_TRUE(Has(output, kFires)) << output;
  for (const char* name : {kScript, kTwin}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Has(output, std::string("gmCutSceneScript: ") + name + " starts at game frame 517")) << output;
    // Two seconds held across the square, one fading to black, three panning on the far side (the movie
    // between holds the game's frames).
    EXPECT_TRUE(Has(output, std::string("gmCutSceneScript: ") + name + " ends at game frame 701")) << output;
  }
  EXPECT_EQ(output.find("skipped"), std::string::npos);

  const struct {
    int frame;
    const char* what;
    int x, y;
    std::uint32_t rgb;
  } kPixels[] = {
      // The view across the square: sky where the HUD's bar stood, grass under its rings, the robot on the grass,
      // the top bar coming in.
      {kAcross, "no HUD bar", kBarX, kBarY, kSky},
      {kAcross, "no HUD rings", kRingsX, kRingsY, 0x487F29},
      {kAcross, "the robot", 347, 380, 0xFDFDFD},
      {kAcross, "the top bar", 320, 20, 0x000000},
      // Panning on the far side after the movie: the robot in the middle, the sidekick at the right, the bars in.
      {kFarSide, "no HUD bar", kBarX, kBarY, 0xB7D7EF},
      {kFarSide, "the robot from the far side", 314, 340, 0xD7E3CF},
      {kFarSide, "the sidekick", 528, 392, 0xF5F7F3},
      {kFarSide, "the bottom bar", 20, 430, 0x000000},
      // Back behind the robot, the HUD's bar and rings again.
      {kBack, "the HUD bar", kBarX, kBarY, kHud},
      {kBack, "the HUD rings", kRingsX, kRingsY, kHud},
  };
  for (const auto& pixel : kPixels)
    EXPECT_EQ(Rgb(s_play->Folder(), pixel.frame, pixel.x, pixel.y), pixel.rgb) << pixel.frame << ": " << pixel.what;

  // A second run draws every refresh alike.
  ASSERT_EQ(Status(1), 0) << Output(1);
  const std::vector<std::string> hashes = Hashes(output);
  ASSERT_GT(hashes.size(), 2050u);
  EXPECT_EQ(Hashes(Output(1)), hashes);
}

TEST_F(VillageCutSceneRun, CrossSkipsTheSceneAndBothScriptsEndInThatFrame) {
  const std::string& output = Output(2);
  ASSERT_EQ(Status(2), 0) << output;
  for (const char* name : {kScript, kTwin}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Has(output, std::string("gmCutSceneScript: ") + name + " skipped at game frame 561")) << output;
    EXPECT_TRUE(Has(output, std::string("gmCutSceneScript: ") + name + " ends at game frame 561")) << output;
  }
  EXPECT_EQ(Rgb(s_skip->Folder(), 1140, kBarX, kBarY), kHud) << "the HUD is back at once";
}

TEST_F(VillageCutSceneRun, TheCutScenesSettingOffLoadsNoScriptAndTheOthersStillPlayTheSquare) {
  for (std::size_t i = 0; i < std::size(kConfigRuns); ++i) {
    const ConfigRun& run = kConfigRuns[i];
    SCOPED_TRACE(run.value);
    ASSERT_EQ(s_configs[i]->error, "");
    const std::string& output = Output(3 + i);
    ASSERT_EQ(Status(3 + i), 0) << output;
    EXPECT_TRUE(Has(output, kFires)) << "the trigger is the level's, whatever plays";
    for (const char* name : {kScript, kTwin})
      EXPECT_EQ(Has(output, std::string("gmCutSceneScript: ") + name + " starts at game frame 517"), run.plays)
          << name << "\n"
          << output;
    EXPECT_EQ(output.find("gmFMVSystem: FMV/CG/EP1/nIntro.pss opens") != std::string::npos, run.movie) << output;
    // Inside the scene's time: the view across the square, or the HUD still over the game. Its rings, over
    // the grass, tell them apart (the sky where its bar would be has the village's birds crossing it).
    EXPECT_EQ(Rgb(s_configs[i]->folder.Folder(), 1100, kRingsX, kRingsY), run.plays ? kCopyGrass : kCopyHud);
  }
}

}  // namespace shVillageCutSceneRunTest
