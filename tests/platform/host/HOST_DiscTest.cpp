/*
 * Checks which disc a command line puts into the drive, and the line printed when that disc lacks
 * the files a program boots from. Each check passes its words through Take, calls InsertDisc, and
 * then looks at the drive or asks DiscHolds; the options must come first because InsertDisc acts
 * on them. These steps run in a child process, so the options and the inserted image end with it
 * and the next check starts from the parent's own state. The parent prepares the folders and
 * images on disk and expects 0 back from each child.
 */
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
  // argv points into the strings of words, a copy owned by this call, so the pointers hold until
  // the return. TakeOptions changes argc and moves the kept words to the front: of the five words
  // game, --disc-image, its value, --level and 2, three are left.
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
    // The process id keeps test programs running at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("robots-disc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    tsIsoImage iso;
    iso.AddFile("A.TXT", {1, 2, 3});
    // Not the name a data root is searched for, so this image is found only when it is named or
    // copied.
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

// Both spellings of the flag, its value as the next word or after an equals sign, must reach the
// drive. --level is not a host option and stays for main with its value.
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

// The image is found through the data root alone, with no --disc-image. With --host-files
// InsertDisc still succeeds but leaves the drive empty, so true does not mean that a disc is in.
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

// An image merely looked for may be absent: InsertDisc returns true with an empty drive. One asked
// for by name must exist, or it returns false.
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

// What a program boots from, as DiscHolds sees it: each case lays out a data root (and maybe an image), takes a
// command line and expects either no line (the disc holds the files) or the one line that names what is missing.
TEST_F(HostDisc, ADiscThatCannotBootIsNamedInOneLineWithWhatIsMissing) {
  // The order counts in the messages: when both are missing, the first is the one named.
  static constexpr const char* kFiles[] = {"GMD/IOP/BOOT.IMG", "GMD/MAIN.ZIP"};
  const auto write = [](const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  };
  const auto iso = [](bool withArchive) {
    tsIsoImage disc;
    disc.AddFile("GMD/IOP/BOOT.IMG", {1});
    if (withArchive) disc.AddFile("GMD/MAIN.ZIP", {2});
    return disc.Build();
  };
  const std::string root = (folder / "root").string();
  const std::string whole = (folder / "whole.iso").string();
  write(root + "/GMD/IOP/BOOT.IMG", {1});
  write(root + "/GMD/MAIN.ZIP", {2});
  write(whole, iso(true));
  write(folder / "noarchive.iso", iso(false));
  write(folder / "text.iso", {'n', 'o', 't', '\n'});
  write(folder / "empty.iso", {});
  write(folder / "imaged/game.iso", iso(true));
  write(folder / "halfway/GMD/IOP/BOOT.IMG", {1});
  std::filesystem::create_directories(folder / "halfway/GMD/MAIN.ZIP");  // a folder where the archive should be
  const std::string halfway = (folder / "halfway").string();
  const std::string imaged = (folder / "imaged").string();

  struct Case {
    std::vector<std::string> flags;
    std::string line;  // "" when the disc holds the files
  };
  const std::string prefix = "game: cannot boot from ";
  // The first three hold the files: loose in the folder, inside the folder's game.iso, and in a
  // named image, which counts even when the data root does not exist. A folder gets "neither ...
  // nor" when its game.iso was looked for too, and "it has no" under --host-files. A named image
  // is judged alone, so the complete root beside noarchive.iso does not help. The path is printed
  // tidied: GMD/../GMD/ becomes GMD/.
  const Case cases[] = {
      {{"--data-root", root}, ""},
      {{"--data-root", imaged}, ""},
      {{"--data-root", "/nonexistent", "--disc-image", whole}, ""},
      {{"--data-root", "/nonexistent"}, prefix + "the data root \"/nonexistent\": there is no such folder"},
      {{"--data-root", whole}, prefix + "the data root \"" + whole + "\": there is no such folder"},
      {{"--data-root", root + "/GMD"},
       prefix + "the data root \"" + root + "/GMD\": it has neither \"game.iso\" nor \"GMD/IOP/BOOT.IMG\""},
      {{"--data-root", root + "/GMD/../GMD/"},
       prefix + "the data root \"" + root + "/GMD/\": it has neither \"game.iso\" nor \"GMD/IOP/BOOT.IMG\""},
      {{"--data-root", halfway},
       prefix + "the data root \"" + halfway + "\": it has neither \"game.iso\" nor \"GMD/MAIN.ZIP\""},
      // "--host-files" leaves the folder's image out of the drive.
      {{"--data-root", imaged, "--host-files"},
       prefix + "the data root \"" + imaged + "\": it has no \"GMD/IOP/BOOT.IMG\""},
      {{"--data-root", root, "--disc-image", (folder / "noarchive.iso").string()},
       prefix + "the disc image \"" + (folder / "noarchive.iso").string() + "\": it has no \"GMD/MAIN.ZIP\""},
      {{"--data-root", root, "--disc-image", (folder / "text.iso").string()},
       prefix + "the disc image \"" + (folder / "text.iso").string() + "\": it is not an ISO-9660 image"},
      {{"--data-root", root, "--disc-image", (folder / "empty.iso").string()},
       prefix + "the disc image \"" + (folder / "empty.iso").string() + "\": it is not an ISO-9660 image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.empty() ? c.flags[1] : c.line);
    EXPECT_EQ(0, testsupport::RunInChildProcess([&] {
                std::vector<std::string> words = {"game"};
                words.insert(words.end(), c.flags.begin(), c.flags.end());
                Take(words);
                // InsertDisc accepts even text.iso and empty.iso; that they are no ISO-9660 images
                // comes out only in DiscHolds. Capturing starts after it, so that only what
                // DiscHolds prints is compared.
                ASSERT_TRUE(platform::host::InsertDisc());
                ::testing::internal::CaptureStderr();
                const bool holds = platform::host::DiscHolds(kFiles);
                const std::string error = ::testing::internal::GetCapturedStderr();
                EXPECT_EQ(holds, c.line.empty());
                EXPECT_EQ(error, c.line.empty() ? "" : c.line + "\n");
              }));
  }
}

}  // namespace
