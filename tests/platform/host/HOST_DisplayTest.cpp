/*
 * Checks the host's display without a window: its flags, the PNG and hash made from a picture,
 * which refreshes are shown and when the run is asked to end. A run takes its options with Take,
 * starts the display clock and drives it with RunRefreshes, whose argument is a total since that
 * start and not a number to add. The frame count, the game's start and the quit request are shared
 * by the whole process, so HostQuit resets them around each test. Screenshots go to the working
 * directory, so the tests that take them move to a temporary folder and back.
 */
#include "platform/host/HOST_Display.h"

#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Poll.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/host/HOST_Audio.h"
#include "platform/host/HOST_Options.h"
#include "platform/host/HOST_PngWriter.h"
#include "platform/host/HOST_Quit.h"
#include "platform/host/HOST_Testing.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_Script.h"
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Hands the result back instead of expecting success, so that refused command lines can be tested
// too. left gets copies of the words, since argv points into arguments, which ends with this call.
bool Take(std::vector<std::string> arguments, std::vector<std::string>& left) {
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(arguments.size());
  const bool ok = platform::host::TakeOptions(argc, argv.data());
  left.assign(argv.begin(), argv.begin() + argc);
  return ok;
}

TEST(HostDisplay, DisplayFlagsAreTakenBeforeMain) {
  std::vector<std::string> left;
  ASSERT_TRUE(Take({"game", "--headless", "--frames", "5", "level", "--screenshot", "3", "--screenshot", "4",
                    "--dump-frames", "/tmp/frames", "--frame-hash"},
                   left));
  EXPECT_EQ(left, (std::vector<std::string>{"game", "level"}));
  EXPECT_TRUE(platform::host::Headless());
  EXPECT_EQ(platform::host::FrameLimit(), 5u);
  EXPECT_TRUE(platform::host::ScreenshotWanted(3));
  EXPECT_TRUE(platform::host::ScreenshotWanted(4));
  EXPECT_FALSE(platform::host::ScreenshotWanted(5));
  EXPECT_STREQ(platform::host::DumpFramesFolder(), "/tmp/frames");
  EXPECT_TRUE(platform::host::FrameHash());
  // A value must be a whole number: text, a minus sign and an empty word are each refused, and so
  // is a flag that ends the line without its value.
  for (const char* bad : {"x5", "-1", ""}) EXPECT_FALSE(Take({"game", "--frames", bad}, left)) << bad;
  EXPECT_FALSE(Take({"game", "--screenshot"}, left));
  ASSERT_TRUE(Take({"game", "--game-screenshot", "7", "--screenshot", "9", "level"}, left));
  EXPECT_EQ(left, (std::vector<std::string>{"game", "level"}));
  EXPECT_TRUE(platform::host::GameScreenshotWanted(7));
  EXPECT_FALSE(platform::host::ScreenshotWanted(7)) << "a game frame is not a host frame";
  EXPECT_FALSE(platform::host::GameScreenshotWanted(9));
  EXPECT_FALSE(Take({"game", "--game-screenshot"}, left));
  EXPECT_FALSE(Take({"game", "--game-screenshot", "x"}, left));
}

TEST(HostDisplay, PngHoldsThePicturesSizeAndColours) {
  tsTempDataRoot folder;
  platform::gs::Picture picture;
  picture.width = 3;
  picture.height = 2;
  picture.pixels = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0, 0, 0xFFFFFFFF};
  const std::string path = folder.Folder() + "/shot.png";
  ASSERT_TRUE(platform::host::PngWriter::Write(path.c_str(), picture));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The 8-byte signature and the IHDR chunk take 33 bytes (4 of length, 4 of type, 13 of data, 4
  // of checksum); the picture has to follow them.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  // Width 3 and height 2 as big-endian 32-bit numbers. The explicit length is needed because the
  // first zero byte would otherwise end the string.
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\0\3\0\0\0\2", 8));
  EXPECT_EQ(bytes[24], 8) << "8 bits per channel";
  EXPECT_EQ(bytes[25], 2) << "RGB";
  // Write does not create a missing folder; it returns false.
  EXPECT_FALSE(platform::host::PngWriter::Write((folder.Folder() + "/missing/shot.png").c_str(), picture));
}

TEST(HostDisplay, HashFollowsEveryPixel) {
  // 643 x 3 pixels: pixels in each of the lanes of eight, and three past the last eight.
  platform::gs::Picture a;
  a.width = 643;
  a.height = 3;
  a.pixels.assign(643 * 3, 0xFF000000);
  const std::uint64_t hash = platform::host::Display::PictureHash(a);
  platform::gs::Picture same = a;
  EXPECT_EQ(platform::host::Display::PictureHash(same), hash);
  // A single bit of any pixel, wherever it falls in the words taken together, changes the hash.
  const struct {
    std::size_t pixel;
    std::uint32_t bit;
  } flips[] = {{0, 1}, {1, 0x80000000}, {2, 1u << 8}, {5, 1u << 16}, {7, 1u << 24}, {8, 1}, {1000, 1u << 31},
               {643 * 3 - 9, 1}, {643 * 3 - 3, 1}, {643 * 3 - 1, 1u << 4}};
  // Each flip starts from a fresh copy, so exactly one bit differs from the first picture. A row
  // is 80 eights and 3 more pixels: 643 * 3 - 3 is 1926, column 640 of the last row and the first
  // of its three left over, and 643 * 3 - 1 is the third.
  for (const auto& flip : flips) {
    platform::gs::Picture b = a;
    b.pixels[flip.pixel] ^= flip.bit;
    EXPECT_NE(platform::host::Display::PictureHash(b), hash) << "pixel " << flip.pixel << " bit " << flip.bit;
  }
  // The order of the pixels counts, within a lane and across lanes.
  a.pixels[0] = 0xFF0000FF;
  const std::uint64_t red = platform::host::Display::PictureHash(a);
  // Every pixel but the first is still 0xFF000000, so each swap only moves the odd one: to its
  // neighbours, to the same place in the next eight, and to the very end.
  for (const std::size_t to : {1u, 2u, 8u, 643u * 3 - 1}) {
    platform::gs::Picture b = a;
    std::swap(b.pixels[0], b.pixels[to]);
    EXPECT_NE(platform::host::Display::PictureHash(b), red) << "pixel 0 moved to " << to;
  }
  // So does the size: the same pixels as another shape, or a row fewer.
  platform::gs::Picture turned = a;
  std::swap(turned.width, turned.height);
  EXPECT_NE(platform::host::Display::PictureHash(turned), red);
  platform::gs::Picture shorter = a;
  // The pixels are cut along with the height, so that the picture still holds width times height
  // of them, here 1286.
  shorter.height = 2;
  shorter.pixels.resize(643 * 2);
  EXPECT_NE(platform::host::Display::PictureHash(shorter), red);
}

// Refreshes until `count` have come since the display clock started.
void RunRefreshes(std::uint64_t count) {
  while (platform::ee::RefreshCount() < count) platform::ee::Idle();
}

// Resets before a test, because earlier ones may have left frames shown or a quit request, and
// after it, because a request left standing would keep later refreshes from being shown. Reset is
// static and also serves a test that makes several runs.
class HostQuit : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    tsResetPlatform();
    platform::pad::Reset();
    platform::host::ResetDisplay();
    platform::host::ResetQuit();
  }
};

TEST_F(HostQuit, TheFrameLimitAsksTheEndAndLaterRefreshesAreNotShownOrHashed) {
  std::vector<std::string> left;
  ASSERT_TRUE(Take({"game", "--headless", "--frames", "4", "--frame-hash"}, left));
  platform::ee::StartDisplayClock(false);
  ::testing::internal::CaptureStdout();
  RunRefreshes(3);
  EXPECT_FALSE(platform::host::QuitRequested());
  RunRefreshes(4);
  EXPECT_TRUE(platform::host::QuitRequested()) << "after the fourth frame";
  // Sixteen more refreshes after the request: the clock goes on, but the count and the hashes must
  // stay at four.
  RunRefreshes(20);
  const std::string hashes = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(platform::host::Display::FramesShown(), 4u);
  EXPECT_EQ(testsupport::LinesStartingWith(hashes, "frame ").size(), 4u) << hashes;
  // Frames are numbered from 0, so the four shown are 0 to 3.
  EXPECT_EQ(hashes.find("frame 4 hash"), std::string::npos);
}

// A game screenshot past the frame limit, with the game started late (a longer loading), moves the end to
// it; before the game starts, or with every screenshot taken, the limit holds.
TEST_F(HostQuit, TheFrameLimitWaitsForTheGameScreenshotsStillToCome) {
  // Game frame 0 is the refresh numbered gameStart, so a shot is taken at refresh gameStart +
  // shot, and that many frames plus one have then been shown. The end is the later of this and the
  // limit: 5 + 4 gives 10 frames, the limit itself, while 5 + 5 gives 11 and 8 + 9 gives 18.
  struct Case {
    int gameStart;  // refresh of the game's first frame, -1: never
    unsigned shot;
    unsigned framesAtEnd;
  } cases[] = {
      {-1, 2, 10},  // no game: the limit
      {3, 2, 10},   // taken at 5, well before the limit
      {5, 4, 10},   // taken at 9, the limit's last frame
      {5, 5, 11},   // at 10: one more frame
      {8, 9, 18},   // at 17
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "game from " << c.gameStart << ", shot " << c.shot);
    Reset();
    tsTempDataRoot folder;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder.Folder());
    std::vector<std::string> left;
    ASSERT_TRUE(Take({"game", "--headless", "--frames", "10", "--game-screenshot", std::to_string(c.shot)}, left));
    platform::ee::StartDisplayClock(false);
    ::testing::internal::CaptureStdout();
    // Goes one refresh at a time so that the start can be marked when exactly gameStart frames
    // have been shown; -1 never matches. The cap of 40 lets a run that never asks to end fail
    // instead of hanging.
    for (unsigned refresh = 0; refresh < 40 && !platform::host::QuitRequested(); ++refresh) {
      if (static_cast<int>(platform::host::Display::FramesShown()) == c.gameStart)
        platform::host::Display::MarkGameStart();
      RunRefreshes(refresh + 1);
    }
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(platform::host::QuitRequested());
    EXPECT_EQ(platform::host::Display::FramesShown(), c.framesAtEnd);
    EXPECT_EQ(std::filesystem::exists("game-screenshot-" + std::to_string(c.shot) + ".png"), c.gameStart >= 0);
    // The working directory belongs to the whole process, so it is put back before the next case
    // and later tests.
    std::filesystem::current_path(here);
  }
}

// The limit comes while the game still loads and the run's end is seen: the game's first frame, marked during
// its shutdown, must not bring the run back to wait for a screenshot that no refresh will show any more (the
// run never ended). The end holds, and the screenshot that never came is named.
TEST_F(HostQuit, AGameThatStartsAfterTheEndDoesNotHoldTheRunForItsScreenshot) {
  tsTempDataRoot folder;
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder.Folder());
  std::vector<std::string> left;
  ASSERT_TRUE(Take({"game", "--headless", "--frames", "10", "--game-screenshot", "6"}, left));
  platform::ee::StartDisplayClock(false);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  RunRefreshes(12);
  ASSERT_TRUE(platform::host::QuitRequested());
  // Marked two refreshes after the limit of 10 has ended the run. If this still moved the end, the
  // refreshes up to 40 would be shown again and the count would pass 10.
  platform::host::Display::MarkGameStart();
  RunRefreshes(40);
  ::testing::internal::GetCapturedStdout();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(platform::host::QuitRequested()) << "the end holds";
  EXPECT_EQ(platform::host::Display::FramesShown(), 10u);
  EXPECT_EQ(platform::host::Display::GameStartFrame(), -1) << "no game frame was shown";
  EXPECT_FALSE(std::filesystem::exists("game-screenshot-6.png"));
  // The message names refresh 10, where the run ended, and not 12, where the clock stood when the
  // game started.
  EXPECT_NE(said.find("game-screenshot-6.png was not written: the run ended at refresh 10, before game frame 6"),
            std::string::npos)
      << said;
  std::filesystem::current_path(here);
}

// With no limit, refreshes alone do not end a headless run, however many come. The game's frames
// do: SetFrame(0) begins the first one, and SetFrame(1) tells that it is over.
TEST_F(HostQuit, HeadlessWithoutAFrameLimitTheGamesFramesEndTheRun) {
  std::vector<std::string> left;
  ASSERT_TRUE(Take({"game", "--headless"}, left));
  platform::ee::StartDisplayClock(false);
  RunRefreshes(50);
  EXPECT_FALSE(platform::host::QuitRequested()) << "the start-up's refreshes do not end it";
  platform::pad::SetFrame(0);
  EXPECT_FALSE(platform::host::QuitRequested()) << "the game's first frame runs";
  platform::pad::SetFrame(1);
  EXPECT_TRUE(platform::host::QuitRequested());
  RunRefreshes(60);
  EXPECT_EQ(platform::host::Display::FramesShown(), 50u) << "no refresh after the request is shown";
}

// The last event is at frame 12. Frame 13, the one after it, still runs in full, so the request
// comes only when frame 14 begins.
TEST_F(HostQuit, WithAPadScriptTheFrameAfterItsLastEventEndsTheRun) {
  tsTempDataRoot folder;
  folder.Write("run.pad", "0 0 -\n12 0 Cross\n");
  std::vector<std::string> left;
  const std::string script = folder.Folder() + "/run.pad";
  ASSERT_TRUE(Take({"game", "--headless", "--pad-script", script}, left));
  platform::pad::Script::Install(script.c_str());
  for (unsigned frame : {0u, 1u, 12u, 13u}) {
    platform::pad::SetFrame(frame);
    EXPECT_FALSE(platform::host::QuitRequested()) << frame;
  }
  platform::pad::SetFrame(14);
  EXPECT_TRUE(platform::host::QuitRequested());
  platform::pad::SetSource(nullptr);
}

TEST_F(HostQuit, ClosingTheWindowAsksTheEnd) {
  std::vector<std::string> left;
  // The limit is far beyond the five refreshes driven below, so only RequestQuit can be what ends
  // this run. It comes before the clock starts, and so not even one frame is shown.
  ASSERT_TRUE(Take({"game", "--headless", "--frames", "1000"}, left));
  EXPECT_FALSE(platform::host::QuitRequested());
  platform::host::RequestQuit();
  EXPECT_TRUE(platform::host::QuitRequested());
  platform::ee::StartDisplayClock(false);
  RunRefreshes(5);
  EXPECT_EQ(platform::host::Display::FramesShown(), 0u);
}

TEST_F(HostQuit, TheAudioFileRunsFromTheFirstRefreshToTheEndInSilenceWhileNothingMixes) {
  tsTempDataRoot folder;
  const std::string wav = folder.Folder() + "/out.wav";
  std::vector<std::string> left;
  ASSERT_TRUE(Take({"game", "--headless", "--frames", "100", "--audio-out", wav}, left));
  platform::ee::StartDisplayClock(true);  // PAL: 100 refreshes are 2 s
  RunRefreshes(150);
  // Closed before it is read back, so that the file is complete.
  platform::host::CloseAudioOutput();
  std::ifstream in(wav, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A 44-byte header, then 2 seconds of 48,000 samples a second at 4 bytes each, 384,044 bytes in
  // all. The 50 refreshes driven past the limit of 100 must add nothing.
  ASSERT_EQ(bytes.size(), 44u + 2u * 48000u * 4u);
  EXPECT_EQ(bytes.find_first_not_of('\0', 44), std::string::npos);
}

// Game screenshots count from the refresh after the program's first game frame, marked once however often the
// game's frames mark it; one line names that refresh.
TEST_F(HostQuit, GameScreenshotsCountFromTheGamesFirstFrame) {
  tsTempDataRoot folder;
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder.Folder());
  std::vector<std::string> left;
  ASSERT_TRUE(Take(
      {"game", "--headless", "--game-screenshot", "0", "--game-screenshot", "2", "--game-screenshot", "50"}, left));
  platform::ee::StartDisplayClock(false);
  ::testing::internal::CaptureStdout();
  // Five refreshes show frames 0 to 4, so the mark below makes refresh 5 game frame 0. Game frame
  // 2 is then refresh 7, the eighth, which is why running to 8 is just enough; game frame 50 would
  // be refresh 55 and stays pending.
  RunRefreshes(5);
  EXPECT_EQ(platform::host::Display::GameStartFrame(), -1);
  EXPECT_FALSE(std::filesystem::exists("game-screenshot-0.png")) << "no game frame before the game";
  platform::host::Display::MarkGameStart();
  EXPECT_EQ(platform::host::Display::GameStartFrame(), 5);
  RunRefreshes(6);
  // One refresh later: a mark that counted again would move the start to 6 and print a second
  // line.
  platform::host::Display::MarkGameStart();
  RunRefreshes(8);
  EXPECT_EQ(platform::host::Display::GameStartFrame(), 5) << "only the first frame marks it";
  const std::string lines = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(testsupport::LinesStartingWith(lines, "first game frame at refresh "),
            (std::vector<std::string>{"first game frame at refresh 5"}));
  EXPECT_TRUE(std::filesystem::exists("game-screenshot-0.png"));
  EXPECT_TRUE(std::filesystem::exists("game-screenshot-2.png"));
  EXPECT_FALSE(std::filesystem::exists("game-screenshot-50.png"));
  EXPECT_FALSE(std::filesystem::exists("screenshot-5.png"));
  // Removed so that a second write would show: the file must not come back when the pending ones
  // are saved.
  std::filesystem::remove("game-screenshot-0.png");
  platform::host::Display::SavePendingScreenshots();
  EXPECT_TRUE(std::filesystem::exists("game-screenshot-50.png")) << "a run ending early still leaves it";
  EXPECT_FALSE(std::filesystem::exists("game-screenshot-0.png")) << "a frame already shown keeps the file it had";
  std::filesystem::current_path(here);
}

TEST(HostDisplay, RunEndingEarlyLeavesOnlyTheScreenshotsNotTakenYet) {
  tsResetPlatform();
  tsTempDataRoot folder;
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder.Folder());
  // No display reset has been made here, so the frame numbers are taken from the count as it
  // stands. The next refresh is frame shown, so shown + 1 is the second of the three driven below,
  // and shown + 50 is not reached.
  const unsigned shown = platform::host::Display::FramesShown();
  const std::string taken = std::to_string(shown + 1);
  const std::string pending = std::to_string(shown + 50);
  std::vector<std::string> left;
  ASSERT_TRUE(Take({"game", "--headless", "--screenshot", taken, "--screenshot", pending}, left));
  platform::ee::StartDisplayClock(false);
  while (platform::ee::RefreshCount() < 3) platform::ee::Idle();
  const std::filesystem::path takenFile = "screenshot-" + taken + ".png";
  const std::filesystem::path pendingFile = "screenshot-" + pending + ".png";
  ASSERT_TRUE(std::filesystem::exists(takenFile));
  EXPECT_FALSE(std::filesystem::exists(pendingFile));
  std::filesystem::remove(takenFile);
  platform::host::Display::SavePendingScreenshots();
  EXPECT_TRUE(std::filesystem::exists(pendingFile)) << "the frame not reached yet gets the picture shown now";
  EXPECT_FALSE(std::filesystem::exists(takenFile)) << "a frame already shown keeps the file it had";
  std::filesystem::current_path(here);
  // This test has no fixture to clean up after it, so it resets the platform itself.
  tsResetPlatform();
}

}  // namespace
