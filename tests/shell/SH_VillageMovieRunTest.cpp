// The village square's movie, played headless. Walking straight ahead from warp gate 0 into the square starts
// its cut scene: the letterbox bars come in over the view across the square, the picture fades to black, and
// the episode's introduction ("FMV_Intro", the playlist's "FMV/CG/EP1/Intro.pss", opened as the NTSC
// "nIntro.pss") plays over the paused game with its tone; afterwards the picture fades back in and the scene
// goes on. The movie's pictures (32 bits a pixel) go straight into the frame buffer, which shows them in
// 24-bit colour ("render24bit" on, as the village's own image has it): those runs start in the village from a
// copy of the disc's folder with that switch set, and two of them draw and sound alike. The village's own image
// plays the same movie in the square, and after it the HQ call north of the square still rings with its prompt.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_PicturePixels.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WavSamples.h"
#include "tools/movies/TL_MovieFrames.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace shVillageMovieRunTest {

std::filesystem::path VillageImage() { return ts::BuiltDisc() / "village.iso"; }

// Ahead (+x) from frame 10 to 518: into the square's trigger, which the robot reaches at game frame 517.
constexpr const char* kIntoTheSquare = "0 0 -\n10 0 - 128 128 128 0\n518 0 - 128 128 128 128\n";
// Then, once the scene has ended (the pad's frames go on while the movie holds the game), left into the HQ
// call's trigger north of the square.
constexpr const char* kToTheCall = "851 0 - 128 128 0 128\n941 0 - 128 128 128 128\n";
constexpr const char* kMovie = "FMV/CG/EP1/nIntro.pss";
// The game's pictures in the 24-bit runs (refreshes from the game's first): the bars in over the view across
// the square, black after the fade, two of the movie's pictures, the square again after the fade back in.
constexpr int kBars = 1105, kBlack = 1245, kMovieEarly = 1300, kMovieLate = 1395, kAfter = 1480;
// The refreshes the movie is shown in (its first picture to its last).
constexpr int kMovieFirst = 1283, kMovieLast = 1404;
// After its last picture the screen stays black while the lent memory comes back; the level's own picture,
// fading in from black, comes back at kLevelAgain.
constexpr int kLevelAgain = 1416;
// On the village's image a run that ends (its refreshes run out) while the movie plays.
constexpr int kEndsInTheMovie = 1660;
// The ringing prompt, on the village's image (its call rings at game frame 814, refresh 1867; the prompt is in by 1900).
constexpr int kRinging = 1900;

bool Has(const std::string& output, const std::string& line) { return output.find(line + "\n") != std::string::npos; }

std::uint32_t Rgb(const std::string& folder, int frame, int x, int y) {
  tlImage picture;
  const std::string file = folder + "/game-screenshot-" + std::to_string(frame) + ".png";
  if (!tlReadPng(file, picture)) {
    ADD_FAILURE() << "no picture " << file;
    return 0;
  }
  return tsRgb(picture, x, y);
}

// The magnitude of one frequency in a stretch of the mix's left channel (Goertzel), scaled like the samples.
double Tone(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count, double hertz) {
  const double w = 2.0 * 3.14159265358979 * hertz / 48000.0;
  const double c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    const double s = samples[2 * (first + k)] + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return std::sqrt(std::max(s1 * s1 + s2 * s2 - c * s1 * s2, 0.0)) / static_cast<double>(count);
}

double Rms(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count) {
  double sum = 0.0;
  for (std::size_t k = 0; k < count; ++k) sum += static_cast<double>(samples[2 * (first + k)]) * samples[2 * (first + k)];
  return std::sqrt(sum / static_cast<double>(count));
}

// A copy of the disc's folder that starts in the village, drawing in 24-bit colour.
struct Village24Bit {
  Village24Bit() {
    const std::string config = "configs/0_defs.tmd";
    error = tsCopyDiscWithChanges(
        ts::BuiltDisc(), folder.Folder(),
        {{config, "\"levelDirectory\" \"\" \"\"", "\"levelDirectory\" \"Levels/Village/\" \"\""},
         {config, "Bool \"False\" \"render24bit\" false \"\"", "Bool \"False\" \"render24bit\" true \"\""}});
    folder.Write("square.pad", kIntoTheSquare);
  }
  tsTempDataRoot folder;
  std::string error;
};

class VillageMovieRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_first = std::make_unique<Village24Bit>();
    s_second = std::make_unique<Village24Bit>();
    s_image = std::make_unique<tsTempDataRoot>();
    s_image->Write("call.pad", std::string(kIntoTheSquare) + kToTheCall);
    s_ending = std::make_unique<tsTempDataRoot>();
    s_ending->Write("square.pad", kIntoTheSquare);
    std::string shots;
    for (int frame : {kBars, kBlack, kMovieEarly, kMovieLate, kAfter}) shots += " --game-screenshot " + std::to_string(frame);
    for (int frame = kMovieLast + 1; frame <= kLevelAgain; ++frame) shots += " --game-screenshot " + std::to_string(frame);
    const std::string arguments = " --frames 1700 --pad-script square.pad --frame-hash --audio-out movie.wav" + shots + " 2>&1";
    s_statuses = testsupport::RunCommands(
        {ts::GameOnDiscCopyCommand(s_first->folder) + arguments, ts::GameOnDiscCopyCommand(s_second->folder) + arguments,
         "cd '" + s_image->Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" + VillageImage().string() +
             "' --no-intro --headless --frames 2200 --pad-script call.pad --game-screenshot " +
             std::to_string(kRinging) + " 2>&1",
         "cd '" + s_ending->Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" + VillageImage().string() +
             "' --no-intro --headless --frames " + std::to_string(kEndsInTheMovie) + " --pad-script square.pad 2>&1"},
        s_outputs);
  }
  static void TearDownTestSuite() {
    s_first.reset();
    s_second.reset();
    s_image.reset();
    s_ending.reset();
  }
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage(); }

  static inline std::unique_ptr<Village24Bit> s_first, s_second;
  static inline std::unique_ptr<tsTempDataRoot> s_image, s_ending;
  static inline std::vector<std::string> s_outputs;
  static inline std::vector<int> s_statuses;
};

TEST_F(VillageMovieRun, TheSquareShowsTheBarsFadesToBlackAndPlaysTheMoviesPictures) {
  ASSERT_EQ(s_first->error, "");
  const std::string& output = s_outputs.at(0);
  ASSERT_EQ(s_statuses.at(0), 0) << output;
  // The movie holds the game: its lines all fall in the frame the scene's fade ended in.
  for (const char* what : {"opens", "shows its first picture", "ends"})
    EXPECT_TRUE(Has(output, std::string("gmFMVSystem: ") + kMovie + " " + what + " at game frame 610")) << what << "\n" << output;
  EXPECT_TRUE(Has(output, "gmCutSceneScript: \"Levels/Village/Cinema/SampleTrigger.cs\" ends at game frame 701")) << output;

  const std::string& folder = s_first->folder.Folder();
  const struct {
    int frame;
    const char* what;
    int x, y;
    std::uint32_t rgb;
  } kPixels[] = {
      {kBars, "the top bar", 320, 20, 0x000000},
      {kBars, "the bottom bar", 320, 430, 0x000000},
      {kBars, "sky between the bars", 600, 120, 0xB7D8EF},
      {kBlack, "black after the fade", 600, 120, 0x000000},
      {kBlack, "black after the fade", 320, 240, 0x000000},
      {kMovieEarly, "black above the picture", 320, 20, 0x000000},
      {kMovieEarly, "black below the picture", 320, 430, 0x000000},
      {kAfter, "the sky again, the bars still in", 600, 120, 0xB7D7EF},
      {kAfter, "the bars still in", 320, 20, 0x000000},
  };
  for (const auto& p : kPixels) EXPECT_EQ(Rgb(folder, p.frame, p.x, p.y), p.rgb) << p.what << " at " << p.frame;

  // The generator's eight bars across the picture, each near its colour (the encoder's quantiser keeps flat
  // areas within a few steps).
  constexpr int kTolerance = 24;
  for (int frame : {kMovieEarly, kMovieLate}) {
    for (int bar = 0; bar < tl::MovieFrames::c_barCount; ++bar) {
      const int x = 40 + 80 * bar;
      const std::uint32_t rgb = Rgb(folder, frame, x, 240);
      const tl::MovieRgb want = tl::MovieFrames::c_bars[bar];
      EXPECT_LE(std::abs(tsChannel(rgb, 16) - want.r), kTolerance) << "bar " << bar << " at " << frame << ": " << std::hex << rgb;
      EXPECT_LE(std::abs(tsChannel(rgb, 8) - want.g), kTolerance) << "bar " << bar << " at " << frame << ": " << std::hex << rgb;
      EXPECT_LE(std::abs(tsChannel(rgb, 0) - want.b), kTolerance) << "bar " << bar << " at " << frame << ": " << std::hex << rgb;
    }
  }
  // The whole picture shows where the player puts it, centred on the 448 lines: from line 32 (the bars and
  // the fade, drawn before it, do not cover its top).
  for (int frame : {kMovieEarly, kMovieLate}) {
    EXPECT_EQ(Rgb(folder, frame, 40, 31), 0x000000u) << "above the picture at " << frame;
    for (int y : {32, 40, 60, 75, 200, 400, 410}) {
      const std::uint32_t rgb = Rgb(folder, frame, 40, y);
      EXPECT_LE(std::abs(tsChannel(rgb, 16) - tl::MovieFrames::c_bars[0].r) + std::abs(tsChannel(rgb, 8) - tl::MovieFrames::c_bars[0].g) +
                    std::abs(tsChannel(rgb, 0) - tl::MovieFrames::c_bars[0].b),
                3 * kTolerance)
          << "the first bar at line " << y << " of " << frame << ": " << std::hex << rgb;
    }
  }
  // Early in the movie the generator's square stands in the top row of macroblocks (its frame 13 at x 208 to
  // 239): it shows at the picture's top lines.
  for (const auto& [x, grey] : {std::pair{150, true}, std::pair{170, true}, std::pair{120, false}, std::pair{200, false}}) {
    const std::uint32_t rgb = Rgb(folder, kMovieEarly, x, 40);
    const int distance = std::abs(tsChannel(rgb, 16) - tl::MovieFrames::c_square.r) +
                         std::abs(tsChannel(rgb, 8) - tl::MovieFrames::c_square.g) +
                         std::abs(tsChannel(rgb, 0) - tl::MovieFrames::c_square.b);
    EXPECT_EQ(distance <= 3 * kTolerance, grey) << "x " << x << " at the top: " << std::hex << rgb;
  }
  // Late in the movie the generator's square has come down a row of macroblocks: in its frame 56 (39 places a
  // row on 640 pixels) it stands at x 272 to 303. Its lower edge shows at the top of the picture; beside it,
  // the bar's own colour.
  for (const auto& [x, grey] : {std::pair{272, true}, std::pair{303, true}, std::pair{268, false}, std::pair{308, false}}) {
    const std::uint32_t rgb = Rgb(folder, kMovieLate, x, 77);
    const int distance = std::abs(tsChannel(rgb, 16) - tl::MovieFrames::c_square.r) +
                         std::abs(tsChannel(rgb, 8) - tl::MovieFrames::c_square.g) +
                         std::abs(tsChannel(rgb, 0) - tl::MovieFrames::c_square.b);
    EXPECT_EQ(distance <= 3 * kTolerance, grey) << "x " << x << ": " << std::hex << rgb;
  }
}

TEST_F(VillageMovieRun, TheMixHoldsTheMoviesToneWhileItsPicturesShow) {
  ASSERT_EQ(s_statuses.at(0), 0) << s_outputs.at(0);
  const std::vector<std::int16_t> samples = ts::WavSamples(s_first->folder.Folder() + "/movie.wav");
  const long start = tsGameStartRefresh(s_outputs.at(0));
  ASSERT_GT(start, 0);
  ASSERT_GT(samples.size(), 0u);
  // Quarter seconds of the mix's left channel: a refresh is 1001/60000 s.
  constexpr std::size_t kWindow = 12000;
  auto windowAt = [](double refresh) { return static_cast<std::size_t>(refresh * 1001.0 / 60000.0 * 48000.0); };
  double loudestTone = 0.0;
  std::size_t loudestAt = 0;
  for (std::size_t at = 0; 2 * (at + kWindow) <= samples.size(); at += kWindow) {
    const double tone = Tone(samples, at, kWindow, 440.0);
    if (tone > loudestTone) {
      loudestTone = tone;
      loudestAt = at;
    }
  }
  const std::size_t movieFrom = windowAt(static_cast<double>(start + kMovieFirst));
  const std::size_t movieTo = windowAt(static_cast<double>(start + kMovieLast));
  EXPECT_GE(loudestAt + kWindow, movieFrom) << "the tone is loudest while the movie shows";
  EXPECT_LE(loudestAt, movieTo);
  EXPECT_GT(loudestTone, 0.3 * Rms(samples, loudestAt, kWindow)) << "a 440 Hz tone, not the level's sounds";
  EXPECT_GT(loudestTone, 500.0);
  // Before the scene the level's own sounds hold no such tone.
  const std::size_t before = windowAt(static_cast<double>(start + 600));
  EXPECT_LT(Tone(samples, before, kWindow, 440.0), 0.05 * std::max(Rms(samples, before, kWindow), 1.0));
}

TEST_F(VillageMovieRun, TwoRunsDrawAndSoundAlike) {
  ASSERT_EQ(s_second->error, "");
  ASSERT_EQ(s_statuses.at(0), 0) << s_outputs.at(0);
  ASSERT_EQ(s_statuses.at(1), 0) << s_outputs.at(1);
  const std::vector<std::string> hashes = tsFrameHashes(s_outputs.at(0));
  ASSERT_GT(hashes.size(), 1650u);
  EXPECT_EQ(tsFrameHashes(s_outputs.at(1)), hashes);
  const std::vector<std::int16_t> first = ts::WavSamples(s_first->folder.Folder() + "/movie.wav");
  const std::vector<std::int16_t> second = ts::WavSamples(s_second->folder.Folder() + "/movie.wav");
  ASSERT_GT(first.size(), 0u);
  EXPECT_EQ(ts::FirstDifference(first, second), std::min(first.size(), second.size()));
}

TEST_F(VillageMovieRun, OnTheVillagesImageTheSquarePlaysTheMovieAndTheHQCallRingsAfterIt) {
  const std::string& output = s_outputs.at(2);
  ASSERT_EQ(s_statuses.at(2), 0) << output;
  for (const char* what : {"opens", "shows its first picture", "ends"})
    EXPECT_TRUE(Has(output, std::string("gmFMVSystem: ") + kMovie + " " + what + " at game frame 610")) << what << "\n" << output;
  EXPECT_TRUE(Has(output, "gmHQCommLink: \"Levels/Village/Cinema/HQ_SampleCall.cs\" rings at game frame 814")) << output;
  // The call's prompt band at the bottom left.
  EXPECT_EQ(Rgb(s_image->Folder(), kRinging, 20, 378), 0x173539u);
}

}  // namespace shVillageMovieRunTest

namespace shVillageMovieRunTest {

// In 24-bit colour the level's frame buffers leave room for its textures: the square, its ground, buildings
// and HUD draw in their own colours, and not one pixel in the invalid texture's magenta.
TEST_F(VillageMovieRun, In24BitColourTheLevelDrawsItsTexturesNotTheInvalidMagenta) {
  ASSERT_EQ(s_statuses.at(0), 0) << s_outputs.at(0);
  for (int frame : {kBars, kAfter}) {
    tlImage picture;
    const std::string file = s_first->folder.Folder() + "/game-screenshot-" + std::to_string(frame) + ".png";
    ASSERT_TRUE(tlReadPng(file, picture)) << file;
    // The invalid texture's colour, lit or fogged: strong red and blue, next to no green.
    int magenta = 0;
    for (std::uint32_t pixel : picture.pixels) {
      const int r = tsChannel(pixel, 16), g = tsChannel(pixel, 8), b = tsChannel(pixel, 0);
      magenta += r >= 0x60 && b >= 0x60 && 4 * g < std::min(r, b);
    }
    EXPECT_EQ(magenta, 0) << "at " << frame;
  }
}

// From the movie's end the screen stays black until the level's picture comes back, fading in: no frame of
// one flat colour (the level's background, cleared while the scheme changes back) shows between them.
TEST_F(VillageMovieRun, AfterTheMovieTheScreenStaysBlackUntilTheLevelFadesBackIn) {
  ASSERT_EQ(s_statuses.at(0), 0) << s_outputs.at(0);
  const std::string& folder = s_first->folder.Folder();
  const int spots[][2] = {{600, 120}, {320, 240}, {100, 300}, {500, 60}};
  for (int frame = kMovieLast + 1; frame < kLevelAgain; ++frame)
    for (const auto& spot : spots) EXPECT_EQ(Rgb(folder, frame, spot[0], spot[1]), 0x000000u) << frame;
  std::vector<std::uint32_t> again;
  for (const auto& spot : spots) again.push_back(Rgb(folder, kLevelAgain, spot[0], spot[1]));
  EXPECT_NE(again, std::vector<std::uint32_t>(again.size(), again[0])) << "the level's picture, not one colour";
  EXPECT_LT(tsChannel(again[0], 0), 0x40) << "still dark: the fade in has only begun";
}

// The game ending while the movie plays ends cleanly: the movie stops and the game shuts down.
TEST_F(VillageMovieRun, TheGameEndingWhileTheMoviePlaysShutsDownCleanly) {
  const std::string& output = s_outputs.at(3);
  EXPECT_EQ(s_statuses.at(3), 0) << output;
  EXPECT_TRUE(Has(output, std::string("gmFMVSystem: ") + kMovie + " shows its first picture at game frame 610")) << output;
  EXPECT_TRUE(Has(output, std::string("gmFMVSystem: ") + kMovie + " stops at game frame 610")) << output;
  EXPECT_FALSE(Has(output, std::string("gmFMVSystem: ") + kMovie + " ends at game frame 610"));
}

}  // namespace shVillageMovieRunTest
