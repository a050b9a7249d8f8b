#include "platform/host/HOST_Disc.h"

#include "platform/cdvd/CD_Drive.h"
#include "platform/cdvd/CD_Image.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_IsoImage.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Parses a command line as the program's main would get it; returns what is left for main.
std::vector<std::string> Take(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());
  EXPECT_TRUE(platform::host::TakeOptions(argc, argv.data()));
  return std::vector<std::string>(argv.begin(), argv.begin() + argc);
}

class HostDisc : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();  // the drive as a fresh program finds it, whatever earlier tests left in it
    folder = std::filesystem::temp_directory_path() / ("robots-disc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    tsIsoImage iso;
    iso.AddFile("A.TXT", {1, 2, 3});
    image = (folder / "other.iso").string();
    std::vector<std::uint8_t> bytes = iso.Build();
    std::FILE* file = std::fopen(image.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  std::string image;
};

TEST_F(HostDisc, ANamedImageGoesIntoTheDrive) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([&] {
              EXPECT_EQ(Take({"game", "--disc-image", image, "--level", "2"}),
                        (std::vector<std::string>{"game", "--level", "2"}));
              ASSERT_TRUE(platform::host::InsertDisc());
              EXPECT_STREQ(platform::cdvd::ImagePath(), image.c_str());
              EXPECT_EQ(sceCdGetDiskType(), kCdDiskTypeConsoleDvd);
            }));
  EXPECT_EQ(0, testsupport::RunInChildProcess([&] {
              Take({"game", "--disc-image=" + image});
              ASSERT_TRUE(platform::host::InsertDisc());
              EXPECT_STREQ(platform::cdvd::ImagePath(), image.c_str());
            }));
}

TEST_F(HostDisc, TheDataRootsImageIsFoundUnlessHostFilesAreAskedFor) {
  std::filesystem::copy_file(image, folder / platform::host::kDataRootDiscImage);
  EXPECT_EQ(0, testsupport::RunInChildProcess([&] {
              Take({"game", "--data-root", folder.string()});
              ASSERT_TRUE(platform::host::InsertDisc());
              EXPECT_EQ(platform::cdvd::ImagePath(), (folder / "game.iso").string());
            }));
  EXPECT_EQ(
      0, testsupport::RunInChildProcess([&] {
        EXPECT_EQ(Take({"game", "--host-files", "--data-root", folder.string()}), (std::vector<std::string>{"game"}));
        ASSERT_TRUE(platform::host::InsertDisc());
        EXPECT_FALSE(platform::cdvd::ImageInserted());
        EXPECT_EQ(sceCdGetDiskType(), kCdDiskTypeNone);
      }));
}

TEST_F(HostDisc, AFolderWithoutAnImageLeavesTheDriveEmptyAndAMissingNamedImageIsAnError) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([&] {
              Take({"game", "--data-root", folder.string()});
              EXPECT_TRUE(platform::host::InsertDisc());
              EXPECT_FALSE(platform::cdvd::ImageInserted());
            }));
  EXPECT_EQ(0, testsupport::RunInChildProcess([&] {
              Take({"game", "--disc-image", (folder / "missing.iso").string()});
              EXPECT_FALSE(platform::host::InsertDisc());
              EXPECT_FALSE(platform::cdvd::ImageInserted());
            }));
}

}  // namespace
