// The village square's sample HQ call, played headless from the village's image (build/disc/village.iso):
// the robot walks into the square (its cut scene and movie play and end), then steps left, north, into the trigger
// that fires "HQ_SampleCall". The call rings and its prompt shows; Select (command 82) answers it: the
// letterbox bars come in with the message's brief, go out, and HQ asks for a confirmation, whose prompt shows
// until Cross (command 85) confirms and the game goes on with the HUD. Unanswered, the call rings three
// times, three seconds apart, and is missed after nine. Two answered runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_PicturePixels.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace shVillageHQCallRunTest {

std::filesystem::path VillageImage() { return ts::BuiltDisc() / "village.iso"; }

std::string VillageCommand(const tsTempDataRoot& folder, const std::string& arguments) {
  return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" + VillageImage().string() +
         "' --no-intro --headless " + arguments + " 2>&1";
}

// Ahead into the square (its scene runs from game frame 517 to 701, its movie holding the game's frames while
// the pad's go on: 116 of them), then left for three seconds: into the call's trigger 14 units north of the
// square's.
constexpr const char* kToTheCall = "0 0 -\n10 0 - 128 128 128 0\n518 0 - 128 128 128 128\n851 0 - 128 128 0 128\n"
                                   "941 0 - 128 128 128 128\n";
// Select answers at game frame 855, Cross confirms at 995.
constexpr const char* kAnswer = "971 0 Select\n975 0 -\n1111 0 Cross\n1115 0 -\n";
constexpr const char* kCall = "\"Levels/Village/Cinema/HQ_SampleCall.cs\"";
// The pictures (refreshes from the game's first): ringing, the message, the reply, the game again.
constexpr int kRinging = 1880, kMessage = 2020, kReply = 2180, kAfter = 2280;
const std::string kAnsweredArguments = "--frames 2450 --pad-script call.pad --frame-hash --game-screenshot " +
                                       std::to_string(kRinging) + " --game-screenshot " + std::to_string(kMessage) +
                                       " --game-screenshot " + std::to_string(kReply) + " --game-screenshot " +
                                       std::to_string(kAfter);

bool Has(const std::string& output, const std::string& line) { return output.find(line + "\n") != std::string::npos; }
std::string Said(const char* what, int frame) {
  return std::string("gmHQCommLink: ") + kCall + " " + what + " at game frame " + std::to_string(frame);
}

// A pixel of the run's picture at that refresh.
std::uint32_t Rgb(const std::string& folder, int frame, int x, int y) {
  tlImage picture;
  const std::string file = folder + "/game-screenshot-" + std::to_string(frame) + ".png";
  if (!tlReadPng(file, picture)) {
    ADD_FAILURE() << "no picture " << file;
    return 0;
  }
  return tsRgb(picture, x, y);
}

class VillageHQCallRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (auto* folder : {&s_answered, &s_again, &s_missed}) *folder = std::make_unique<tsTempDataRoot>();
    s_answered->Write("call.pad", std::string(kToTheCall) + kAnswer);
    s_again->Write("call.pad", std::string(kToTheCall) + kAnswer);
    s_missed->Write("call.pad", kToTheCall);
    s_statuses = testsupport::RunCommands(
        {VillageCommand(*s_answered, kAnsweredArguments), VillageCommand(*s_again, kAnsweredArguments),
         VillageCommand(*s_missed, "--frames 2750 --pad-script call.pad")},
        s_outputs);
  }
  static void TearDownTestSuite() {
    s_answered.reset();
    s_again.reset();
    s_missed.reset();
  }
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage(); }

  static inline std::unique_ptr<tsTempDataRoot> s_answered, s_again, s_missed;
  static inline std::vector<std::string> s_outputs;
  static inline std::vector<int> s_statuses;
};

TEST_F(VillageHQCallRun, TheAnsweredCallShowsItsPromptBarsBriefAndReplyAndTheGameGoesOn) {
  const std::string& output = s_outputs.at(0);
  ASSERT_EQ(s_statuses.at(0), 0) << output;
  EXPECT_TRUE(Has(output, "gmCreatureTrigger: trigger 3 fires \"HQ_SampleCall\"")) << output;
  for (const std::string& line :
       {Said("rings", 814), Said("plays", 855), std::string("gmCutSceneScript: ") + kCall + " starts at game frame 855",
        Said("awaits the reply", 947), Said("is confirmed", 995),
        std::string("gmCutSceneScript: ") + kCall + " ends at game frame 996"}) {
    EXPECT_TRUE(Has(output, line)) << line << "\n" << output;
  }
  EXPECT_FALSE(Has(output, Said("rings", 904))) << "answered before its second ring";

  const std::string& folder = s_answered->Folder();
  const struct {
    int frame;
    const char* what;
    int x, y;
    std::uint32_t rgb;
  } kPixels[] = {
      {kRinging, "the call's prompt band", 20, 378, 0x18363A},
      {kMessage, "the top bar", 320, 20, 0x000000},
      {kMessage, "the bottom bar", 320, 430, 0x000000},
      {kMessage, "the brief's band over the HUD", 140, 82, 0x385073},
      {kMessage, "grass where the prompt was", 20, 378, 0x417824},
      {kReply, "the reply's prompt band", 20, 378, 0x163437},
      {kReply, "sky: the bars are gone", 320, 20, 0xB7D7EF},
      {kAfter, "the HUD's bar again", 140, 82, 0xFEFEFE},
      {kAfter, "grass: no prompt", 20, 378, 0x417824},
  };
  for (const auto& p : kPixels) {
    EXPECT_EQ(Rgb(folder, p.frame, p.x, p.y), p.rgb) << p.what << " at refresh " << p.frame;
  }
}

TEST_F(VillageHQCallRun, TwoAnsweredRunsDrawAlike) {
  ASSERT_EQ(s_statuses.at(1), 0) << s_outputs.at(1);
  const std::vector<std::string> first = tsFrameHashes(s_outputs.at(0));
  ASSERT_GT(first.size(), 2400u);
  EXPECT_EQ(first, tsFrameHashes(s_outputs.at(1)));
}

TEST_F(VillageHQCallRun, AnUnansweredCallRingsThreeTimesAndIsMissedAfterNineSeconds) {
  const std::string& output = s_outputs.at(2);
  ASSERT_EQ(s_statuses.at(2), 0) << output;
  for (const int frame : {814, 904, 994}) EXPECT_TRUE(Has(output, Said("rings", frame))) << frame << "\n" << output;
  EXPECT_TRUE(Has(output, Said("is missed", 1084))) << output;
  EXPECT_FALSE(Has(output, Said("plays", 855)));
  EXPECT_EQ(output.find(std::string("gmCutSceneScript: ") + kCall + " starts"), std::string::npos);
}

}  // namespace shVillageHQCallRunTest
