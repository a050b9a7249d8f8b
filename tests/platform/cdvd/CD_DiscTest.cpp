/*
 * Checks the emulated disc drive against a small disc image built in memory: whole-sector reads,
 * the disc type and readiness the drive reports, and the lookup of files by device path. The
 * fixture builds the image but leaves the drive empty, so a test inserts it itself, from a file or
 * from memory, and can damage the bytes first. The drive is state shared by the whole process,
 * which is why it is reset before a test and emptied after it.
 */
#include "platform/cdvd/CD_Drive.h"
#include "platform/cdvd/CD_Drive_Testing.h"
#include "platform/cdvd/CD_FileSystem.h"
#include "platform/cdvd/CD_Image.h"
#include "platform/cdvd/CD_Image_Testing.h"
#include "tests/support/TS_IsoImage.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

class CdDisc : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    // The sizes are chosen for the checks below: 5000 bytes do not fill whole sectors, so a lookup
    // that rounded the size up to sectors would report 6144.
    iso.AddFile("FILE.TXT", tsIsoImage::Pattern(100, 1));
    iso.AddFile("IOP/IOPRP280.IMG", tsIsoImage::Pattern(5000, 2));
    iso.AddFile("IOP/TWOPAKKE.IRX", tsIsoImage::Pattern(64, 3));
    iso.AddFile("DEEP/ER/STILL/X.BIN", tsIsoImage::Pattern(1, 4));
    bytes = iso.Build();
  }
  // Runs before the fixture's members are destroyed, so the image leaves the drive while `bytes`
  // still exists.
  void TearDown() override { platform::cdvd::EjectImage(); }
  tsIsoImage iso;
  std::vector<std::uint8_t> bytes;
};

TEST_F(CdDisc, AnImageFileReadsInWholeSectors) {
  std::string path = tsWriteTempFile("disc.iso", bytes);
  ASSERT_TRUE(platform::cdvd::InsertImage(path.c_str()));
  EXPECT_STREQ(platform::cdvd::ImagePath(), path.c_str());
  EXPECT_EQ(platform::cdvd::ImageSize(), bytes.size());
  std::vector<std::uint8_t> got(2 * 2048);
  std::uint32_t last = static_cast<std::uint32_t>(bytes.size() / 2048) - 1;
  // Two sectors from `last - 1` are exactly the final 4096 bytes of the image, the furthest a read
  // may reach.
  ASSERT_TRUE(platform::cdvd::ReadImageSectors(last - 1, 2, got.data()));
  EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.end() - 4096));
  EXPECT_FALSE(platform::cdvd::ReadImageSectors(last, 2, got.data())) << "runs past the end";
  // In 32 bits this sector number plus the count of 1 wraps to 0, so a range check on that sum
  // would let the read through.
  EXPECT_FALSE(platform::cdvd::ReadImageSectors(0xFFFFFFFFu, 1, got.data()));
  EXPECT_FALSE(platform::cdvd::InsertImage("/nonexistent/disc.iso"));
  EXPECT_TRUE(platform::cdvd::ImageInserted()) << "a failed insert leaves the disc in";
  std::remove(path.c_str());
}

TEST_F(CdDisc, ATruncatedImageFailsOnItsCutSector) {
  bytes.resize(bytes.size() - 100);
  platform::cdvd::InsertImageFromMemory(bytes.data(), bytes.size());
  std::vector<std::uint8_t> got(2048);
  // The division rounds down: an image of N whole sectors less 100 bytes gives N - 1, the index of
  // the sector that now holds 1948 bytes. The sector before it is still whole and must read.
  std::uint32_t cut = static_cast<std::uint32_t>(bytes.size() / 2048);
  EXPECT_TRUE(platform::cdvd::ReadImageSectors(cut - 1, 1, got.data()));
  EXPECT_FALSE(platform::cdvd::ReadImageSectors(cut, 1, got.data()));
}

TEST_F(CdDisc, DiscTypeFollowsTheDrive) {
  // An empty drive still counts as ready; the missing disc shows in the type alone.
  EXPECT_EQ(sceCdDiskReady(0), kCdDriveReady);
  EXPECT_EQ(sceCdGetDiskType(), kCdDiskTypeNone);
  platform::cdvd::InsertImageFromMemory(bytes.data(), bytes.size());
  EXPECT_EQ(sceCdGetDiskType(), kCdDiskTypeConsoleDvd);
  // The 2 is the number of type queries answered with "detecting" before the override shows, so
  // the three calls below depend on their order and number.
  platform::cdvd::SetDiskTypeOverride(kCdDiskTypeConsoleCd, 2);
  EXPECT_EQ(sceCdGetDiskType(), kCdDiskTypeDetecting);
  EXPECT_EQ(sceCdGetDiskType(), kCdDiskTypeDetecting);
  EXPECT_EQ(sceCdGetDiskType(), kCdDiskTypeConsoleCd);
  platform::cdvd::SetDriveReady(false);
  EXPECT_EQ(sceCdDiskReady(0), kCdDriveNotReady);
  EXPECT_EQ(sceCdMmode(kCdMediaCd), 1);
  EXPECT_EQ(platform::cdvd::MediaMode(), kCdMediaCd);
}

TEST_F(CdDisc, FilesAreFoundByTheirDevicePaths) {
  platform::cdvd::InsertImageFromMemory(bytes.data(), bytes.size());
  struct Case {
    const char* path;
    const char* file;  // null: not found
  };
  const Case cases[] = {
      {"cdrom0:\\FILE.TXT;1", "FILE.TXT"},
      {"cdrom0:/file.txt", "FILE.TXT"},
      {"\\IOP\\IOPRP280.IMG;1", "IOP/IOPRP280.IMG"},
      {"cdrom0:\\IOP\\TWOPAKKEL.IRX", "IOP/TWOPAKKE.IRX"},  // the level-1 form of a longer name
      {"cdrom0:\\DEEP\\ER\\STILL\\X.BIN;1", "DEEP/ER/STILL/X.BIN"},
      {"cdrom0:\\IOP", nullptr},          // a directory is no file
      {"cdrom0:\\FILE.TXT\\X", nullptr},  // a file is no directory
      {"cdrom0:\\NOPE.TXT", nullptr},
      {"cdrom0:", nullptr},
  };
  for (const Case& c : cases) {
    std::uint32_t sector = 0, size = 0;
    bool found = platform::cdvd::SearchImageFile(c.path, &sector, &size);
    EXPECT_EQ(found, c.file != nullptr) << c.path;
    // The second half of the condition keeps a null name from SectorOf when a path is found that
    // should not be; the check above has already reported that case.
    if (found && c.file) {
      EXPECT_EQ(sector, iso.SectorOf(c.file)) << c.path;
    }
  }
  std::uint32_t sector = 0, size = 0;
  ASSERT_TRUE(platform::cdvd::SearchImageFile("cdrom0:\\IOP\\IOPRP280.IMG;1", &sector, &size));
  EXPECT_EQ(size, 5000u);
}

TEST_F(CdDisc, DamagedImagesAreNotFoundRatherThanReadWild) {
  std::uint32_t sector = 0, size = 0;
  // Must come before the first insert, as it relies on the drive SetUp left empty.
  EXPECT_FALSE(platform::cdvd::SearchImageFile("cdrom0:\\FILE.TXT", &sector, &size)) << "empty drive";
  std::vector<std::uint8_t> damaged = bytes;
  // The extent is stored low byte first, so setting its first and fourth bytes gives a sector of
  // at least 0x7F0000FF.
  damaged[tsIsoImage::kRootExtentOffset] = 0xFF;  // root far past the end
  damaged[tsIsoImage::kRootExtentOffset + 3] = 0x7F;
  platform::cdvd::InsertImageFromMemory(damaged.data(), damaged.size());
  EXPECT_FALSE(platform::cdvd::SearchImageFile("cdrom0:\\FILE.TXT", &sector, &size));
  // Starting again from the intact bytes keeps the kinds of damage apart, so a failed lookup is
  // due to the one just made.
  damaged = bytes;
  // A directory opens with two 34-byte records, for itself and its parent, so offset 68 is the
  // first named entry. Its byte 0 is the record's length and its byte 32 the length of its name.
  damaged[std::size_t{tsIsoImage::kRootSector} * 2048 + 68] = 250;  // a record longer than its sector's rest
  damaged[std::size_t{tsIsoImage::kRootSector} * 2048 + 68 + 32] = 200;
  platform::cdvd::InsertImageFromMemory(damaged.data(), damaged.size());
  EXPECT_FALSE(platform::cdvd::SearchImageFile("cdrom0:\\IOP\\IOPRP280.IMG", &sector, &size));
  damaged = bytes;
  // The volume descriptor is in sector 16, and its identifier "CD001" starts at byte 1, after the
  // type byte.
  damaged[16 * 2048 + 1] = 'X';  // no volume descriptor
  platform::cdvd::InsertImageFromMemory(damaged.data(), damaged.size());
  EXPECT_FALSE(platform::cdvd::SearchImageFile("cdrom0:\\FILE.TXT", &sector, &size));
}

}  // namespace
