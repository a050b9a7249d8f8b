/*
 * Checks the file database that the CD reader builds from an ISO 9660 disc when it starts, and the
 * path search over it. Tests lay out an image with tsIsoImage, hand it to Build, then look entries
 * up by index or by path. The reader is reached through free functions without a handle, so its
 * state belongs to the process; the work runs in child processes to keep one test's disc out of
 * the next. Images that cannot be held must end the child with code 1.
 */
#include "files/PK_CDVDDirectory.h"

#include "platform/cdvd/CD_Image.h"
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscSystem.h"
#include "tests/support/TS_IsoImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The image goes in before the reader starts, because the start builds the database; a fatal error
// about the image is therefore raised from in here.
void Build(const std::vector<std::uint8_t>& image) {
  tsDiscSystem* disc = new tsDiscSystem();  // kept for the child's life: the image must stay in the drive
  disc->Insert(image);
  disc->StartReader(true);
}

struct Found {
  bool found;
  int sector;
  int size;
};

Found Search(const char* path) {
  Found result{false, -1, -1};
  result.found = pkCDReader_SearchFile(path, &result.sector, &result.size);
  return result;
}

TEST(CDVDDirectory, DatabaseMirrorsTheTreeWithConsecutiveEntries) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              tsIsoImage iso;
              iso.AddFile("A.TXT", tsIsoImage::Pattern(10, 1));
              iso.AddFile("B.TXT", tsIsoImage::Pattern(20, 2));
              iso.AddFile("LEVELS/ONE.BIN", tsIsoImage::Pattern(3000, 3));
              iso.AddFile("LEVELS/DEEP/TWO.BIN", tsIsoImage::Pattern(40, 4));
              // Added last, yet expected at index 1, before LEVELS: the entries follow the order
              // of names on the disc, not the order of these calls.
              iso.AddDirectory("EMPTY");
              Build(iso.Build());

              ASSERT_EQ(pkCDReader_GetDirectoryCount(), 4);
              ASSERT_EQ(pkCDReader_GetFileCount(), 4);
              const pkCDDirectoryEntry* root = pkCDReader_GetDirectory(0);
              EXPECT_STREQ(root->name, "cdrom0:");
              EXPECT_EQ(root->fileCount, 2);
              EXPECT_EQ(root->subdirectoryCount, 2);
              EXPECT_EQ(root->firstFile, 0);
              EXPECT_EQ(root->firstSubdirectory, 1);
              EXPECT_STREQ(pkCDReader_GetDirectory(1)->name, "EMPTY");
              EXPECT_STREQ(pkCDReader_GetDirectory(2)->name, "LEVELS");
              EXPECT_STREQ(pkCDReader_GetDirectory(3)->name, "DEEP");
              // Siblings stand side by side, since a parent stores only a first index and a count.
              // DEEP therefore comes after both of the root's subdirectories, at 3, although its
              // parent is entry 2.
              EXPECT_EQ(pkCDReader_GetDirectory(2)->firstSubdirectory, 3);
              EXPECT_EQ(pkCDReader_GetDirectory(1)->fileCount, 0);
              EXPECT_STREQ(pkCDReader_GetFile(0)->name, "A.TXT");
              EXPECT_STREQ(pkCDReader_GetFile(1)->name, "B.TXT");

              Found one = Search("cdrom0:\\LEVELS\\ONE.BIN");
              EXPECT_TRUE(one.found);
              EXPECT_EQ(one.sector, static_cast<int>(iso.SectorOf("LEVELS/ONE.BIN")));
              EXPECT_EQ(one.size, 3000);
              EXPECT_TRUE(Search("cdrom0:/LEVELS/DEEP/TWO.BIN").found);
            }));
}

TEST(CDVDDirectory, SearchMatchesNamesAsTheDiscHoldsThem) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              tsIsoImage iso;
              // The sizes differ so that the size tells which file was found: two files are called
              // FILE.TXT, and 100 or 300 shows whether the directory part was followed.
              iso.AddFile("FILE.TXT", tsIsoImage::Pattern(100, 1));
              iso.AddFile("ABCDEFGH.TXT", tsIsoImage::Pattern(200, 2));  // fills the 12-character field
              iso.AddFile("DIR/FILE.TXT", tsIsoImage::Pattern(300, 3));
              Build(iso.Build());
              struct Case {
                const char* path;
                int size;  // -1: not found
              };
              // The version suffix is optional in a path. A path that stops at a directory, ends
              // in a separator or has no separator names no file, so the search fails.
              const Case cases[] = {
                  {"cdrom0:\\FILE.TXT", 100},
                  {"cdrom0:\\FILE.TXT;1", 100},
                  {"\\FILE.TXT", 100},  // whatever stands before the first separator is the device
                  {"cdrom0:\\DIR\\FILE.TXT", 300},
                  {"cdrom0:\\ABCDEFGH.TXT", 200},
                  {"cdrom0:\\ABCDEFGH.TXT;1", 200},
                  {"cdrom0:\\ABCDEFGH.TXTX", -1},  // longer names are other files, not this one
                  {"cdrom0:\\FILE.TX", -1},
                  {"cdrom0:\\FILE.TXTS", -1},
                  {"cdrom0:\\file.txt", -1},  // the disc's names are compared exactly
                  {"cdrom0:\\dir\\FILE.TXT", -1},
                  {"cdrom0:\\NODIR\\FILE.TXT", -1},
                  {"cdrom0:\\DIR", -1},
                  {"cdrom0:\\DIR\\", -1},
                  {"cdrom0:", -1},
              };
              for (const Case& c : cases) {
                Found found = Search(c.path);
                EXPECT_EQ(found.found, c.size >= 0) << c.path;
                if (c.size >= 0) {
                  EXPECT_EQ(found.size, c.size) << c.path;
                }
              }
            }));
}

TEST(CDVDDirectory, WithoutADiscNothingIsBuiltAndEverySearchFails) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              tsDiscSystem disc;
              disc.StartReader(true);  // final media asked for, but the drive is empty
              EXPECT_EQ(pkCDReader_GetDirectoryCount(), 0);
              EXPECT_FALSE(Search("cdrom0:\\FILE.TXT").found);
            }));
}

TEST(CDVDDirectory, CountsUpToTheFieldLimitsAreAccepted) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              tsIsoImage iso;
              // 255 is the most files one directory may hold, as the death test refuses 256. The
              // limit is per directory: the file added after this loop brings the disc's total to
              // 256.
              for (int i = 0; i < 255; ++i)
                iso.AddFile("MANY/F" + std::to_string(i) + ".BIN", {static_cast<std::uint8_t>(i)});
              iso.AddFile("NINECHARS/TWELVECHA.RS", {1});
              Build(iso.Build());
              EXPECT_EQ(pkCDReader_GetFileCount(), 256);
              Found last = Search("cdrom0:\\MANY\\F254.BIN");
              EXPECT_TRUE(last.found);
              EXPECT_TRUE(Search("cdrom0:\\NINECHARS\\TWELVECHA.RS").found);
            }));
}

// Images the database cannot hold faithfully, or that are damaged: each ends in the fatal error.
TEST(CDVDDirectoryDeathTest, UnfitOrDamagedFileSystemsAreFatal) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> image;
    // A damaged file system is named, with the sector and offset, before the report.
    const char* report = "Generic fatal error";
  };
  std::vector<Case> cases;
  {
    tsIsoImage iso;
    iso.AddFile("TENCHARSXX/A.BIN", {1});
    cases.push_back({"directory name of 10 characters", iso.Build()});
  }
  {
    tsIsoImage iso;
    iso.AddFile("ABCDEFGHI.TXT", {1});
    cases.push_back({"file name of 13 characters", iso.Build()});
  }
  {
    tsIsoImage iso;
    for (int i = 0; i < 256; ++i) iso.AddFile("F" + std::to_string(i) + ".BIN", {1});
    cases.push_back({"256 files in one directory", iso.Build()});
  }
  {
    tsIsoImage iso;
    for (int i = 0; i < 256; ++i) iso.AddDirectory("D" + std::to_string(i));
    cases.push_back({"256 subdirectories", iso.Build()});
  }
  {
    tsIsoImage iso;
    iso.AddFile("DIR/A.BIN", tsIsoImage::Pattern(10, 1));
    std::vector<std::uint8_t> image = iso.Build();
    // The root is at sector 20, so 21 sectors remain. The root itself can still be read, and the
    // failure comes only when DIR is followed to sector 21.
    image.resize((tsIsoImage::kRootSector + 1) * 2048);  // the subdirectory's sector is cut off
    cases.push_back({"truncated image", image});
  }
  {
    tsIsoImage iso;
    iso.AddFile("A.BIN", {1});
    std::vector<std::uint8_t> image = iso.Build();
    // ISO 9660 puts the first volume descriptor at sector 16, and its byte 1 opens the identifier
    // CD001, which the X spoils.
    image[16 * 2048 + 1] = 'X';
    cases.push_back(
        {"no volume descriptor", image, "Damaged file system at sector 16 offset 0: no primary volume descriptor"});
  }
  {
    tsIsoImage iso;
    iso.AddFile("A.BIN", {1});
    std::vector<std::uint8_t> image = iso.Build();
    // The extent is stored low byte first, so byte 2 weighs 65,536 and 0x40 there moves the root
    // by 4,194,304 sectors.
    image[tsIsoImage::kRootExtentOffset + 2] = 0x40;  // root far outside the volume
    cases.push_back({"root outside the volume", image,
                     "Damaged file system at sector [0-9]+ offset 0: a directory "
                     "outside the volume"});
  }
  {
    tsIsoImage iso;
    iso.AddFile("A.BIN", {1});
    std::vector<std::uint8_t> image = iso.Build();
    std::size_t record = tsIsoImage::kRootSector * 2048 + 68;  // the first record after "." and ".."
    // Byte 32 of a record is the length of the name, which starts at byte 33; a length of 60 would
    // need at least 93 bytes.
    image[record + 32] = 60;                                   // a name longer than its record
    cases.push_back({"record shorter than its name", image,
                     "Damaged file system at sector 20 offset 68: a directory record shorter than its name"});
  }
  {
    tsIsoImage iso;
    iso.AddDirectory("LOOP");
    std::vector<std::uint8_t> image = iso.Build();
    std::size_t record = tsIsoImage::kRootSector * 2048 + 68;
    std::size_t loop = (tsIsoImage::kRootSector + 1) * 2048 + 68;          // LOOP's first record...
    // LOOP's record has 33 fixed bytes and 4 for the name, padded to an even 38. The copy keeps
    // the extent, so entering LOOP leads back to the same sector, and the scan has to end in the
    // fatal error instead of descending for ever.
    for (int i = 0; i < 34 + 4; ++i) image[loop + i] = image[record + i];  // ...is LOOP itself
    cases.push_back({"directory that contains itself", image});
  }
  for (const Case& c : cases) {
    // Reaching exit(0) means the image was accepted; the expected code 1 then fails the case, and
    // c.what names it.
    EXPECT_EXIT(
        {
          Build(c.image);
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), c.report)
        << c.what;
  }
}

}  // namespace
