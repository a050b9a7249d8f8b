/*
 * Drives the console's file calls against a temporary data folder, and against a disc image in
 * memory for the names on the disc device. The fixture makes the folder, points the host's data
 * root at it and takes both away again, and its Read helper turns a whole open, read and close
 * into one string to compare. While an image is inserted, disc names are looked up there alone;
 * once it is ejected they lead to the folder again. The last test checks how the data root is
 * taken from a command line.
 */
#include "platform/iop/IOP_FileIO.h"

#include "platform/cdvd/CD_Image.h"
#include "platform/cdvd/CD_Image_Testing.h"
#include "platform/host/HOST_Options.h"
#include "platform/iop/IOP_FileIO_Testing.h"
#include "tests/support/TS_IsoImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class IopFileIOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X characters, so the pattern must be a writable
    // array and not a string literal.
    char pattern[] = "/tmp/robots-iop-XXXXXX";
    m_folder = mkdtemp(pattern);
    platform::host::SetDataRoot(m_folder.c_str());
    // The names on disk mix upper and lower case, while the tests ask for them in other cases, so
    // a match shows that case is ignored.
    std::filesystem::create_directories(m_folder + "/Levels");
    std::ofstream(m_folder + "/Levels/One.Txt") << "one";
    std::ofstream(m_folder + "/ROOT.BIN") << "root";
  }
  void TearDown() override {
    platform::host::SetDataRoot(nullptr);
    std::filesystem::remove_all(m_folder);
  }
  std::string Read(const char* name) {
    int descriptor = sceOpen(name, platform::iop::kOpenRead, 0);
    // A failed open becomes its error code in angle brackets, so a test can compare contents and
    // errors the same way and a file's text is not taken for an error.
    if (descriptor < 0) return "<" + std::to_string(descriptor) + ">";
    char buffer[64];
    int got = sceRead(descriptor, buffer, sizeof buffer);
    sceClose(descriptor);
    // A negative result would turn into a huge length, so a failed read gives an empty string.
    // Files longer than the buffer are cut at 64 bytes.
    return std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  std::string m_folder;
};

TEST_F(IopFileIOTest, DevicePathsNameFilesBelowTheDataRoot) {
  EXPECT_EQ(Read("host0:./LEVELS\\ONE.TXT"), "one");
  EXPECT_EQ(Read("host0:/levels/one.txt"), "one");
  EXPECT_EQ(Read("host0:levels//./one.txt"), "one");
  EXPECT_EQ(Read("cdrom0:\\LEVELS\\ONE.TXT;1"), "one") << "the disc's version suffix";
  EXPECT_EQ(Read("host0:root.bin"), "root");
  // A step up is allowed as long as the path stays below the root: this one enters levels and
  // comes back.
  EXPECT_EQ(Read("host0:levels/../root.bin"), "root");
}

TEST_F(IopFileIOTest, NothingOutsideTheDataRootOrOnOtherDevices) {
  EXPECT_EQ(Read("host0:../x"), "<" + std::to_string(-EACCES) + ">");
  // One step in and two steps up end above the root, so the name is refused whatever may lie
  // there.
  EXPECT_EQ(Read("host0:levels/../../etc/passwd"), "<" + std::to_string(-EACCES) + ">");
  EXPECT_EQ(Read("mc0:/save.bin"), "<" + std::to_string(-ENODEV) + ">");
  // A path without a device in front gets the same error as an unknown device and never reaches
  // the host's own file system.
  EXPECT_EQ(Read("/etc/passwd"), "<" + std::to_string(-ENODEV) + ">");
  EXPECT_EQ(Read("host0:levels"), "<" + std::to_string(-EISDIR) + ">");
  EXPECT_EQ(Read("host0:missing.txt"), "<" + std::to_string(-ENOENT) + ">");
  // A disc name's version comes off before the walk could see a step up in it.
  for (const char* name : {"cdrom0:..;1", "cdrom0:\\LEVELS\\..;1", "cdrom0:.;1", "cdrom0:;1"}) {
    std::string hostPath;
    EXPECT_EQ(platform::iop::MapFileName(name, false, hostPath), -EACCES) << name << " -> " << hostPath;
  }
}

TEST_F(IopFileIOTest, WritesCreateFilesWithTheNameGiven) {
  int descriptor = sceOpen("host0:levels/New.bin", platform::iop::kOpenWrite | platform::iop::kOpenCreate, 0644);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(sceWrite(descriptor, "abcdef", 6), 6);
  // Moving by 0 from the current place changes nothing and returns the position, here 6 after the
  // six bytes written.
  EXPECT_EQ(sceLseek(descriptor, 0, platform::iop::kSeekCurrent), 6);
  EXPECT_EQ(sceLseek(descriptor, 2, platform::iop::kSeekStart), 2);
  EXPECT_EQ(sceClose(descriptor), 0);
  // The existing folder is found as "Levels" although the call said "levels", while the new file
  // keeps the case it was given.
  EXPECT_TRUE(std::filesystem::exists(m_folder + "/Levels/New.bin"));
  EXPECT_EQ(Read("host0:LEVELS/NEW.BIN"), "abcdef");
}

TEST_F(IopFileIOTest, WithADiscInTheDriveDiscNamesReadTheImage) {
  tsIsoImage iso;
  const std::vector<std::uint8_t> module = tsIsoImage::Pattern(5000, 9);
  iso.AddFile("IOP/PADMAN.IRX", module);
  iso.AddFile("LEVELS/ONE.TXT", {'d', 'i', 's', 'c'});
  std::vector<std::uint8_t> image = iso.Build();
  platform::cdvd::InsertImageFromMemory(image.data(), image.size());

  EXPECT_EQ(Read("cdrom0:\\LEVELS\\ONE.TXT;1"), "disc") << "the disc's copy, not the folder's";
  EXPECT_EQ(Read("host0:levels/one.txt"), "one") << "the host stays the folder";
  // The file does exist in the folder, so this shows that a name missing from the image does not
  // fall back to it.
  EXPECT_EQ(Read("cdrom0:\\ROOT.BIN"), "<" + std::to_string(-ENOENT) + ">") << "only on the folder";
  EXPECT_EQ(sceOpen("cdrom0:\\LEVELS\\ONE.TXT", platform::iop::kOpenWrite, 0), -EROFS);

  // Reads across sector edges, seeks from each origin, the end of the file.
  int descriptor = sceOpen("cdrom0:\\IOP\\PADMAN.IRX;1", platform::iop::kOpenRead, 0);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(sceLseek(descriptor, 0, platform::iop::kSeekEnd), 5000);
  EXPECT_EQ(sceLseek(descriptor, 2000, platform::iop::kSeekStart), 2000);
  // The 3000 bytes from 2000 to 5000 cross the edges of the 2048-byte sectors at 2048 and 4096 and
  // stop exactly at the end of the file.
  std::vector<std::uint8_t> got(3000);
  EXPECT_EQ(sceRead(descriptor, got.data(), 3000), 3000);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), module.begin() + 2000));
  EXPECT_EQ(sceRead(descriptor, got.data(), 3000), 0) << "at the end";
  // The read at the end left the position at 5000, so 10 back is 4990, and the next request for
  // 3000 bytes gets only the 10 that remain.
  EXPECT_EQ(sceLseek(descriptor, -10, platform::iop::kSeekCurrent), 4990);
  EXPECT_EQ(sceRead(descriptor, got.data(), 3000), 10);
  EXPECT_EQ(sceLseek(descriptor, -1, platform::iop::kSeekStart), -EINVAL);
  EXPECT_EQ(sceWrite(descriptor, "x", 1), -EBADF);
  EXPECT_EQ(sceClose(descriptor), 0);
  EXPECT_EQ(sceRead(descriptor, got.data(), 1), -EBADF) << "closed";
  platform::cdvd::EjectImage();
  EXPECT_EQ(Read("cdrom0:\\LEVELS\\ONE.TXT;1"), "one") << "an empty drive: the folder again";
}

// Kept outside the test so that the observer, a lambda without captures, can reach it.
std::string g_observed;

TEST_F(IopFileIOTest, ReadObserverSeesEveryRequest) {
  g_observed.clear();
  platform::iop::SetFileReadObserver([](int, int size) { g_observed += std::to_string(size) + " "; });
  Read("host0:root.bin");
  platform::iop::SetFileReadObserver(nullptr);
  Read("host0:root.bin");
  // The observer is told the size asked for, the 64 bytes of Read's buffer, and not the 4 bytes
  // the file holds. The second read adds nothing because the observer was removed before it.
  EXPECT_EQ(g_observed, "64 ");
}

TEST(HostOptions, DataRootFlagIsTakenOutOfTheCommandLine) {
  char program[] = "game", flag[] = "--data-root", folder[] = "/tmp/disc", other[] = "--level", value[] = "2",
       joined[] = "--data-root=/srv/disc";
  char* argv[] = {program, other, flag, folder, value, nullptr};
  int argc = 5;
  EXPECT_TRUE(platform::host::TakeOptions(argc, argv));
  // The flag and its folder are cut out of the middle, so 5 arguments become 3. "2" moves up to
  // index 2 and the closing null pointer follows to index 3.
  EXPECT_EQ(argc, 3);
  EXPECT_STREQ(argv[1], "--level");
  EXPECT_STREQ(argv[2], "2");
  EXPECT_EQ(argv[3], nullptr);
  EXPECT_STREQ(platform::host::DataRoot(), "/tmp/disc");

  char* argv2[] = {program, joined, nullptr};
  argc = 2;
  EXPECT_TRUE(platform::host::TakeOptions(argc, argv2));
  EXPECT_EQ(argc, 1);
  EXPECT_STREQ(platform::host::DataRoot(), "/srv/disc");

  // The flag is the last argument and has no folder after it, so the call must fail.
  char* argv3[] = {program, flag, nullptr};
  argc = 2;
  EXPECT_FALSE(platform::host::TakeOptions(argc, argv3));

  platform::host::SetDataRoot(nullptr);
  std::string fallback = platform::host::DataRoot();
  // "/../disc" is 8 characters long, and only this ending is checked because the part before it
  // depends on the machine. A shorter default would make substr throw, since the subtraction wraps
  // round.
  EXPECT_EQ(fallback.substr(fallback.size() - 8), "/../disc");
}

}  // namespace
