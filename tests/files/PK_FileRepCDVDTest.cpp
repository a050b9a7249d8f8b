/*
 * Checks reading of disc files through pkFileRepCDVD and through pkFile on top of it, comparing
 * the bytes with those that went into the image. Buffered files read through two halves of 32 KB,
 * filled in turn by requests to the reader; unbuffered ones read whole sectors straight into the
 * caller's aligned buffer, waiting or in the background. Disc builds the image, starts the reader
 * and keeps the expected contents. The tests then watch data, positions and error codes, and the
 * module's own record of served reads shows which transfers took place.
 */
#include "files/PK_FileRepCDVD.h"

#include "files/PK_CDVDDirectory.h"
#include "files/PK_File.h"
#include "files/PK_FileRepCDVD_Testing.h"
#include "platform/cdvd/CD_Image.h"
#include "platform/cdvd/CD_Image_Testing.h"
#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_TwoPakkel.h"
#include "platform/iop/IOP_TwoPakkel_Testing.h"
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscSystem.h"
#include "tests/support/TS_IsoImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace {

// File sizes around the sector and half boundaries.
const int kSizes[] = {0, 1, 2047, 2048, 2049, 32767, 32768, 32769, 65536, 65637, 100000, 300001};

// A running disc system together with the contents it should deliver. The order in the constructor
// matters: files are added, the image is built from them, and only then does the reader start and
// scan it. The iso object is kept because it knows the sector of each file.
struct Disc {
  tsIsoImage iso;
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::vector<std::uint8_t> image;
  tsDiscSystem* system = nullptr;

  Disc() {
    for (int size : kSizes) Add("SIZES/S" + std::to_string(size) + ".BIN", tsIsoImage::Pattern(size, size + 7));
    std::string text = "one\r\ntwo\rthree\n";
    Add("TEXT.TXT", std::vector<std::uint8_t>(text.begin(), text.end()));
    Add("BIG.BIN", tsIsoImage::Pattern(200000, 99));
    Add("TAIL.BIN", tsIsoImage::Pattern(3000, 5));
    image = iso.Build();
    system = new tsDiscSystem();  // the image stays in the drive for the child's life
    system->Insert(image);
    system->StartReader(true);
  }
  void Add(const std::string& path, std::vector<std::uint8_t> bytes) {
    // The map takes its copy first, because the next line moves the bytes away.
    files[path] = bytes;
    iso.AddFile(path, std::move(bytes));
  }
  int FirstSector(const std::string& path) const { return static_cast<int>(iso.SectorOf(path)); }
};

std::uint8_t* AlignedBuffer(std::size_t size) {
  auto* raw = static_cast<std::uint8_t*>(tsAllocateLow(size + 64));
  return reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(raw) + 63) & ~std::uintptr_t{63});
}

// The leading separator makes the name absolute, so the current directory plays no part.
std::string DiscName(const std::string& path) {
  return "/" + path;
}

TEST(FileRepCDVD, EveryFileReadsBackByteIdenticalBufferedAndUnbuffered) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Disc disc;
              for (const auto& [path, bytes] : disc.files) {
                // Buffered, in pieces that straddle every boundary.
                pkFileRepCDVD* file = new pkFileRepCDVD();
                ASSERT_TRUE(file->Open(DiscName(path).c_str(), "rb")) << path;
                EXPECT_EQ(file->Size(), static_cast<long>(bytes.size()));
                std::vector<std::uint8_t> got;
                std::uint8_t piece[5000];
                // The piece size runs 1, 4, 13, 40, 121, 364, 1093, 3280, 4842 and so on, and
                // stays between 1 and 4999, which fits the 5000-byte array. The empty file has to
                // report its end straight after opening, or the first read would return 0 and fail
                // the assertion.
                for (int want = 1; !file->Eof(); want = want * 3 % 4999 + 1) {
                  int items = file->Read(piece, 1, want);
                  ASSERT_GT(items, 0) << path;
                  got.insert(got.end(), piece, piece + items);
                }
                EXPECT_EQ(got, bytes) << path << " buffered";
                EXPECT_EQ(file->Read(piece, 1, 10), 0) << "nothing after the end";
                EXPECT_EQ(file->LastError(), pkErrorCode_None);
                delete file;

                // Unbuffered, by background reads of 8 KB.
                file = new pkFileRepCDVD();
                ASSERT_TRUE(file->Open(DiscName(path).c_str(), "rbn")) << path;
                std::uint8_t* buffer = AlignedBuffer(8192);
                got.clear();
                // Requests ask for whole sectors even at the end of the file, and the completion
                // reports the bytes that belong to it: the last request for the 300,001-byte file
                // delivers 5,089. At the end ReadReq returns false, which ends the loop; the empty
                // file never enters it.
                while (file->ReadReq(buffer, 2048, 4)) {
                  int read = -1;
                  // The loop body is empty because the polling call itself moves the transfer
                  // forward.
                  while (!file->ReadReqComplete(read)) {
                  }
                  ASSERT_GT(read, 0);
                  got.insert(got.end(), buffer, buffer + read);
                }
                EXPECT_EQ(got, bytes) << path << " unbuffered";
                EXPECT_TRUE(file->Eof());
                delete file;
              }
            }));
}

TEST(FileRepCDVD, FortyKilobytesTakeHalfZeroThenHalfOneAndAskForTheNextIntoHalfZero) {
  EXPECT_EQ(
      0, testsupport::RunInChildProcess([] {
        Disc disc;
        int first = disc.FirstSector("BIG.BIN");
        pkFileRepCDVD* file = new pkFileRepCDVD();
        ASSERT_TRUE(file->Open("/BIG.BIN", "rb"));
        EXPECT_EQ(pkFileRepCDVDTesting::HalfRequest(*file, 0).sector, first) << "the first 32 KB is read ahead at open";
        std::vector<std::uint8_t> got(40960);
        // 40,960 bytes are the whole of half 0, 32,768 bytes or 16 sectors, and 8,192 bytes of
        // half 1. Once half 0 is used up it is free for the sectors from first + 32, while half 1
        // remains the current one.
        ASSERT_EQ(file->Read(got.data(), 1, 40960), 40960);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), disc.files["BIG.BIN"].begin()));
        EXPECT_EQ(pkFileRepCDVDTesting::CurrentHalf(*file), 1);
        EXPECT_EQ(pkFileRepCDVDTesting::HalfRequest(*file, 1).sector, first + 16);
        EXPECT_EQ(pkFileRepCDVDTesting::HalfRequest(*file, 0).sector, first + 32) << "the next 32 KB goes into half 0";
        EXPECT_EQ(file->Tell(), 40960);
        // The reads the module served, oldest first: half 0, half 1, half 0 again.
        while (pkFileRepCDVDTesting::HalfRequest(*file, 0).status == pkCDReadStatus_Pending) platform::ee::Idle();
        std::vector<int> sectors;
        // The index counts back from the newest read, so going from 2 down to 0 gives the order in
        // which they were served.
        for (int back = 2; back >= 0; --back) {
          platform::iop::TwoPakkelRead read{};
          ASSERT_TRUE(platform::iop::TwoPakkelRecentRead(back, &read));
          sectors.push_back(static_cast<int>(read.sector));
        }
        delete file;
        EXPECT_EQ(sectors, (std::vector<int>{first, first + 16, first + 32}));
      }));
}

TEST(FileRepCDVD, SeekingInsideTheHalfMovesNoData) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Disc disc;
              pkFileRepCDVD* file = new pkFileRepCDVD();
              ASSERT_TRUE(file->Open("/BIG.BIN", "rb"));
              std::vector<std::uint8_t> got(1000);
              ASSERT_EQ(file->Read(got.data(), 1, 1000), 1000);
              // Both counts are taken: the pending one would reveal a request just posted, the
              // served one a request that had already been carried out.
              int posted = pkCDReader_GetRequestsPending();
              int served = platform::iop::TwoPakkelReadCount();
              ASSERT_TRUE(file->Seek(-100, pkSeekType_Current));
              EXPECT_EQ(file->Tell(), 900);
              EXPECT_EQ(pkCDReader_GetRequestsPending(), posted);
              EXPECT_EQ(platform::iop::TwoPakkelReadCount(), served);
              std::uint8_t byte = 0;
              ASSERT_EQ(file->Read(&byte, 1, 1), 1);
              EXPECT_EQ(byte, disc.files["BIG.BIN"][900]);

              // Far seeks land where they should, whichever half serves them.
              const long targets[] = {150000, 3, 199999, 65536, 32768, 32767, 200000};
              // The targets jump forwards and backwards and include both sides of the first half
              // boundary, 32,767 and 32,768, the last byte, and the end itself, where the position
              // is valid but nothing can be read.
              for (long target : targets) {
                ASSERT_TRUE(file->Seek(target, pkSeekType_Start));
                EXPECT_EQ(file->Tell(), target);
                if (target < 200000) {
                  ASSERT_EQ(file->Read(&byte, 1, 1), 1) << target;
                  EXPECT_EQ(byte, disc.files["BIG.BIN"][static_cast<std::size_t>(target)]) << target;
                } else {
                  EXPECT_TRUE(file->Eof());
                }
              }
              ASSERT_TRUE(file->Seek(-10, pkSeekType_End));
              EXPECT_EQ(file->Tell(), 199990);
              ASSERT_TRUE(file->Seek(-500000, pkSeekType_Current));
              EXPECT_EQ(file->Tell(), 0) << "targets are clamped to the file";
              delete file;
            }));
}

TEST(FileRepCDVD, ModesAndNames) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Disc disc;
              struct Case {
                const char* name;
                const char* mode;
                pkErrorCode error;
                bool unbuffered;
              };
              // Mode letters may be in either case, an unknown letter is refused, and a bad mode
              // is reported as such before it matters whether the file exists. Names without a
              // device are completed from the current directory and upper-cased, which the search
              // needs because it compares exactly.
              const Case cases[] = {
                  {"/TEXT.TXT", "rn", pkErrorCode_Mode, false},  // unbuffered needs binary
                  {"/TEXT.TXT", "w", pkErrorCode_Mode, false},
                  {"/TEXT.TXT", "rbx", pkErrorCode_Mode, false},
                  {"/TEXT.TXT", "rbn", pkErrorCode_None, true},
                  {"/TEXT.TXT", "RBNP", pkErrorCode_None, true},
                  {"/TEXT.TXT", "rt", pkErrorCode_None, false},
                  {"text.txt", "r", pkErrorCode_None, false},  // from the current directory, upper-cased
                  {"sizes/s1.bin", "rb", pkErrorCode_None, false},
                  {"cdrom0:\\TEXT.TXT;1", "rb", pkErrorCode_None, false},
                  {"cdrom0:\\text.txt", "rb", pkErrorCode_NotFound, false},  // a device name is taken as it is
                  {"/NOTHERE.TXT", "rb", pkErrorCode_NotFound, false},
              };
              for (const Case& c : cases) {
                pkFileRepCDVD* file = new pkFileRepCDVD();
                EXPECT_EQ(file->Open(c.name, c.mode), c.error == pkErrorCode_None) << c.name << " " << c.mode;
                EXPECT_EQ(file->LastError(), c.error) << c.name << " " << c.mode;
                // A failed open must not leave the unbuffered flag set, whatever the mode asked
                // for.
                EXPECT_EQ(pkFileRepCDVDTesting::IsUnbuffered(*file), c.unbuffered && c.error == pkErrorCode_None);
                delete file;
              }
            }));
}

TEST(FileRepCDVD, TextReadingDropsEveryCarriageReturn) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Disc disc;
              pkFileRepCDVD* file = new pkFileRepCDVD();
              ASSERT_TRUE(file->Open("/TEXT.TXT", "rt"));
              char text[64] = {};
              // The file has 15 bytes, two of them carriage returns. The one without a line feed
              // goes as well, which joins "two" and "three", and the returned count is that of the
              // bytes stored, 13.
              EXPECT_EQ(file->Read(text, 1, 63), 13);
              EXPECT_STREQ(text, "one\ntwothree\n");
              delete file;
            }));
}

TEST(FileRepCDVD, UnbufferedReadsNeverWritePastTheFilesEnd) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Disc disc;
              pkFileRepCDVD* file = new pkFileRepCDVD();
              ASSERT_TRUE(file->Open("/TAIL.BIN", "rbn"));
              std::uint8_t* buffer = AlignedBuffer(4096);
              // 3000 bytes end inside the second sector, so a plain transfer of two sectors would
              // also write the 1,096 bytes behind the file. The fill value makes such a write
              // visible.
              std::memset(buffer, 0xCC, 4096);
              EXPECT_EQ(file->Read(buffer, 1, 4096), 3000);
              EXPECT_EQ(std::memcmp(buffer, disc.files["TAIL.BIN"].data(), 3000), 0);
              for (int i = 3000; i < 4096; ++i) ASSERT_EQ(buffer[i], 0xCC) << "byte " << i << " lies past the file";
              EXPECT_TRUE(file->Eof());
              delete file;
            }));
}

TEST(FileRepCDVD, UnbufferedRequestsNeedAlignedWholeSectors) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Disc disc;
              pkFileRepCDVD* file = new pkFileRepCDVD();
              ASSERT_TRUE(file->Open("/BIG.BIN", "rbn"));
              std::uint8_t* buffer = AlignedBuffer(16384);
              int served = platform::iop::TwoPakkelReadCount();
              EXPECT_FALSE(file->ReadReq(buffer + 16, 2048, 1)) << "not 64-byte aligned";
              EXPECT_FALSE(file->ReadReq(buffer, 1000, 1)) << "not whole sectors";
              EXPECT_EQ(pkCDReader_GetRequestsPending(), 0) << "nothing was posted";

              ASSERT_TRUE(file->ReadReq(buffer, 2048, 2));
              EXPECT_FALSE(file->ReadReq(buffer, 2048, 2)) << "one at a time";
              EXPECT_FALSE(file->Seek(0, pkSeekType_Start)) << "no seek while a read is pending";
              EXPECT_EQ(file->LastError(), pkErrorCode_Seek);
              // The refusal leaves the pending request alone; it still completes below with its
              // full 4,096 bytes.
              EXPECT_EQ(file->Read(buffer, 2048, 1), 0) << "Read waits for no pending request";
              int bytes = 0;
              while (!file->ReadReqComplete(bytes)) {
              }
              EXPECT_EQ(bytes, 4096);
              // One more read than before: none of the refused calls reached the module.
              EXPECT_EQ(platform::iop::TwoPakkelReadCount(), served + 1);
              EXPECT_EQ(file->Tell(), 4096);
              EXPECT_FALSE(file->Seek(100, pkSeekType_Start)) << "only whole sectors";
              EXPECT_TRUE(file->Seek(8192, pkSeekType_Start));
              EXPECT_EQ(file->Read(buffer, 2048, 1), 1);
              EXPECT_EQ(std::memcmp(buffer, disc.files["BIG.BIN"].data() + 8192, 2048), 0);
              EXPECT_FALSE(file->Seek(0, pkSeekType_End)) << "200,000 is no whole number of sectors";
              delete file;
            }));
}

TEST(FileRepCDVD, AFailedSectorReadIsAReadErrorWithAShortCount) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Disc disc;
              // The same disc, cut short inside BIG.BIN once the database is built.
              static std::vector<std::uint8_t> cut;
              cut = disc.image;
              // Twenty sectors of BIG.BIN remain. Half 0 needs sectors 0 to 15 and arrives whole;
              // half 1 needs 16 to 31 and fails, and its four readable sectors are not handed out
              // either. The database still gives the full size, so opening works.
              cut.resize(static_cast<std::size_t>(disc.FirstSector("BIG.BIN") + 20) * 2048);
              platform::cdvd::InsertImageFromMemory(cut.data(), cut.size());

              pkFileRepCDVD* file = new pkFileRepCDVD();
              ASSERT_TRUE(file->Open("/BIG.BIN", "rb"));
              std::vector<std::uint8_t> got(100000);
              int read = file->Read(got.data(), 1, 100000);
              EXPECT_EQ(read, 32768) << "half 0 arrived, half 1 ran past the cut";
              EXPECT_EQ(file->LastError(), pkErrorCode_Read);
              delete file;

              file = new pkFileRepCDVD();
              ASSERT_TRUE(file->Open("/BIG.BIN", "rbn"));
              std::uint8_t* buffer = AlignedBuffer(65536);
              // One item of 65,536 bytes spans 32 sectors, more than the 20 that remain, so no
              // whole item arrives and the count is 0.
              EXPECT_EQ(file->Read(buffer, 65536, 1), 0);
              EXPECT_EQ(file->LastError(), pkErrorCode_Read);
              delete file;
            }));
}

TEST(FileRepCDVD, FilesOpenedByNameComeFromTheDiscWhileTheReaderRuns) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              Disc disc;
              // No device is named here. With the reader running, pkFile goes to the disc by
              // itself, with the same completion and upper-casing of names as before.
              pkFile text("sizes/s2049.bin", "rb");
              ASSERT_TRUE(text.IsOpen());
              std::vector<std::uint8_t> got(4096);
              EXPECT_EQ(text.Read(got.data(), 1, 4096), 2049);
              EXPECT_TRUE(std::equal(got.begin(), got.begin() + 2049, disc.files["SIZES/S2049.BIN"].begin()));

              pkFile stream("/BIG.BIN", "rbn");
              ASSERT_TRUE(stream.IsOpen());
              std::uint8_t* buffer = AlignedBuffer(8192);
              ASSERT_TRUE(stream.ReadReq(buffer, 8192, 1));
              int bytes = 0;
              while (!stream.ReadReqComplete(bytes)) {
              }
              EXPECT_EQ(bytes, 8192);
              EXPECT_EQ(std::memcmp(buffer, disc.files["BIG.BIN"].data(), 8192), 0);

              pkFile missing("/NOPE.BIN", "rb");
              EXPECT_FALSE(missing.IsOpen());
              EXPECT_EQ(missing.LastError(), pkErrorCode_NotFound);
            }));
}

// The same round trip over an image mastered by xorriso, as the sample disc is.
TEST(FileRepCDVD, AnImageMasteredByXorrisoReadsBackByteIdentical) {
  if (std::system("command -v xorriso > /dev/null 2>&1") != 0) GTEST_SKIP() << "xorriso is not installed";
  EXPECT_EQ(
      0, testsupport::RunInChildProcess([] {
        tsDiscSystem* system = new tsDiscSystem();
        std::string source = system->Folder() + "/master";
        std::map<std::string, std::vector<std::uint8_t>> files;
        int seed = 0;
        for (const char* name : {"GMD.ZIP", "IOP/IOPRP280.IMG", "MOVIES/INTRO.PSS", "A/B/C/DEEP.BIN", "EMPTY.TXT"}) {
          // The sizes come to 1, 37,012, 74,023 and 111,034 bytes, and 0 for EMPTY.TXT. The
          // formula cannot exceed 150,000, which keeps the files within the read buffer used
          // below.
          std::size_t size = std::string(name) == "EMPTY.TXT" ? 0 : static_cast<std::size_t>(seed * 37011 % 150000 + 1);
          files[name] = tsIsoImage::Pattern(size, static_cast<std::uint32_t>(++seed));
          std::filesystem::create_directories(std::filesystem::path(source + "/" + name).parent_path());
          std::FILE* out = std::fopen((source + "/" + name).c_str(), "wb");
          if (size > 0) std::fwrite(files[name].data(), 1, size, out);
          std::fclose(out);
        }
        std::string image = system->Folder() + "/disc.iso";
        // ISO level 1 without Rock Ridge limits names to eight characters plus three, which fit
        // the database's 12-character field. The image comes from another tool, so reader and test
        // helper cannot merely agree on a shared mistake.
        std::string command =
            "xorriso -as mkisofs -quiet -iso-level 1 --norock -o " + image + " " + source + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(platform::cdvd::InsertImage(image.c_str()));
        system->StartReader(true);
        EXPECT_EQ(pkCDReader_GetFileCount(), 5);
        for (const auto& [name, bytes] : files) {
          for (const char* mode : {"rb", "rbn"}) {
            pkFileRepCDVD* file = new pkFileRepCDVD();
            ASSERT_TRUE(file->Open(("/" + name).c_str(), mode)) << name;
            // 152 KB is 76 whole sectors, as the unbuffered mode demands, and larger than any of
            // the files, so one read reaches the end in both modes.
            std::uint8_t* buffer = AlignedBuffer(152 * 1024);
            int read = file->Read(buffer, 1, 152 * 1024);
            EXPECT_EQ(read, static_cast<int>(bytes.size())) << name << " " << mode;
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), buffer)) << name << " " << mode;
            delete file;
          }
        }
      }));
}

// The file is opened for reading first, so it is the write that must be fatal; a write that
// returned would let the statement finish and fail the test.
TEST(FileRepCDVDDeathTest, TheDiscIsReadOnly) {
  EXPECT_EXIT(
      {
        Disc disc;
        pkFileRepCDVD* file = new pkFileRepCDVD();
        file->Open("/TEXT.TXT", "rb");
        file->Write("x", 1, 1);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
