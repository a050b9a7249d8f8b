#include "platform/host/HOST_Display.h"

#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Poll.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/host/HOST_Options.h"
#include "platform/host/HOST_PngWriter.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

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
  for (const char* bad : {"x5", "-1", ""}) EXPECT_FALSE(Take({"game", "--frames", bad}, left)) << bad;
  EXPECT_FALSE(Take({"game", "--screenshot"}, left));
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
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\0\3\0\0\0\2", 8));
  EXPECT_EQ(bytes[24], 8) << "8 bits per channel";
  EXPECT_EQ(bytes[25], 2) << "RGB";
  EXPECT_FALSE(platform::host::PngWriter::Write((folder.Folder() + "/missing/shot.png").c_str(), picture));
}

TEST(HostDisplay, HashFollowsEveryPixel) {
  platform::gs::Picture a;
  a.width = 640;
  a.height = 448;
  a.pixels.assign(640 * 448, 0xFF000000);
  platform::gs::Picture b = a;
  EXPECT_EQ(platform::host::Display::PictureHash(a), platform::host::Display::PictureHash(b));
  b.pixels[640 * 447 + 639] ^= 1;
  EXPECT_NE(platform::host::Display::PictureHash(a), platform::host::Display::PictureHash(b));
  b = a;
  b.height = 447;
  b.pixels.resize(640 * 447);
  EXPECT_NE(platform::host::Display::PictureHash(a), platform::host::Display::PictureHash(b));
}

TEST(HostDisplay, EveryRefreshIsAHostFrameAndTheFrameLimitEndsTheProgram) {
  tsResetPlatform();
  std::vector<std::string> left;
  ASSERT_TRUE(Take({"game", "--headless"}, left));
  const unsigned before = platform::host::Display::FramesShown();
  platform::ee::StartDisplayClock(false);
  while (platform::ee::RefreshCount() < 3) platform::ee::Idle();
  EXPECT_EQ(platform::host::Display::FramesShown(), before + 3);
  EXPECT_EXIT(
      {
        Take({"game", "--headless", "--frames", "4"}, left);
        platform::host::Display::RunFrames();
      },
      ::testing::ExitedWithCode(0), "");
  tsResetPlatform();
}

TEST(HostDisplay, RunEndingEarlyLeavesOnlyTheScreenshotsNotTakenYet) {
  tsResetPlatform();
  tsTempDataRoot folder;
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder.Folder());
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
  tsResetPlatform();
}

}  // namespace
