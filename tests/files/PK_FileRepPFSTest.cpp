/*
 * Exercises pkFileRepPFS against real files in a temporary data root: name lookup, open modes,
 * buffered and requested reads, seeks, text conversion and writes. The fixture turns final media
 * off, so names lead to host files unless a test turns it on again. Buffering is checked from
 * outside, by installing RecordRead as the observer of file reads and comparing the sizes it
 * gathers in g_readSizes. The observer and the media flag are process-wide, so TearDown puts them
 * back.
 */
#include "files/PK_FileRepPFS.h"

#include "files/PK_Directory.h"
#include "files/PK_File.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "platform/iop/IOP_FileIO.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<int> g_readSizes;

void RecordRead(int, int size) {
  g_readSizes.push_back(size);
}

// The i / 251 term breaks the 256-byte period of i * 7, so data read from a wrong offset shows up.
// Byte 0 is 0, byte 256 is 1792 + 1, which is 1 as a char, and byte 32,768 is 130 higher than byte
// 0.
std::string Pattern(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  return data;
}

// Host files as they come from the development host (not from the disc).
class FileRepPFSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_finalMedia = g_qorUseFinalMedia;
    g_qorUseFinalMedia = false;
    g_readSizes.clear();
  }
  // gtest runs this even when a failed ASSERT ends the test early, so later tests do not inherit
  // the observer or a changed flag.
  void TearDown() override {
    platform::iop::SetFileReadObserver(nullptr);
    g_qorUseFinalMedia = m_finalMedia;
  }
  tsTempDataRoot m_root;
  bool m_finalMedia = false;
};

TEST_F(FileRepPFSTest, NamesAreUpperCasedAndMatchedToTheHostFolder) {
  m_root.Write("LEVELS/ONE.TXT", "upper");
  m_root.Write("levels2/two.txt", "lower");
  pkFileRepPFS rep;
  ASSERT_TRUE(rep.Open("levels/one.txt", "rb"));
  char buffer[8] = {};
  EXPECT_EQ(rep.Read(buffer, 1, 8), 5);
  EXPECT_EQ(std::string(buffer, 5), "upper");
  ASSERT_TRUE(rep.Open("levels2\\TWO.TXT", "rb")) << "LEVELS2\\TWO.TXT finds levels2/two.txt";
  EXPECT_EQ(rep.Size(), 5);
  EXPECT_FALSE(rep.Open("levels/missing.txt", "rb"));
  EXPECT_EQ(rep.LastError(), pkErrorCode_NotFound);
}

TEST_F(FileRepPFSTest, NamesResolveAgainstTheCurrentDirectoryOrTheRoot) {
  m_root.Write("LEVELS/ONE.TXT", "one");
  m_root.Write("TOP.TXT", "top");
  // The directory stack belongs to a shared instance. The checks below are EXPECTs, which do not
  // return on failure, so the Pop is reached.
  pkDirectory::Instance().Push("levels");
  pkFileRepPFS rep;
  EXPECT_TRUE(rep.Open("one.txt", "r"));
  EXPECT_TRUE(rep.Open("\\top.txt", "r")) << "a leading backslash takes only the root";
  // With levels pushed this looks in LEVELS only; there is no second try at the root.
  EXPECT_FALSE(rep.Open("top.txt", "r"));
  EXPECT_TRUE(rep.Open("host0:/levels/one.txt", "r")) << "a device name is used as it stands";
  pkDirectory::Instance().Pop();
}

TEST_F(FileRepPFSTest, ModeLettersApplyFromTheLastToTheFirst) {
  m_root.Write("F.TXT", "x");
  pkFileRepPFS rep;
  EXPECT_TRUE(rep.Open("f.txt", "rbn"));
  EXPECT_TRUE(rep.Open("f.txt", "RT"));
  // A valid r does not save the open: the x is refused, although the file exists.
  EXPECT_FALSE(rep.Open("f.txt", "rx"));
  EXPECT_EQ(rep.LastError(), pkErrorCode_Mode);
}

TEST_F(FileRepPFSTest, LargeReadsBypassTheBufferInWholeMultiples) {
  const std::string data = Pattern(200000);
  m_root.Write("BIG.BIN", data);
  // Has to come before Open, or the first entry of g_readSizes would be missing.
  platform::iop::SetFileReadObserver(RecordRead);
  pkFileRepPFS rep;
  ASSERT_TRUE(rep.Open("big.bin", "rb"));
  EXPECT_EQ(g_readSizes, (std::vector<int>{32768})) << "the open fills the buffer";

  std::string out(100000, '\0');
  EXPECT_EQ(rep.Read(out.data(), 1, 100000), 100000);
  // 32,768 copied from the buffer, 65,536 straight from the file, then a refill for the last 1,696.
  EXPECT_EQ(g_readSizes, (std::vector<int>{32768, 65536, 32768}));
  EXPECT_EQ(out, data.substr(0, 100000));
  EXPECT_EQ(rep.Tell(), 100000);

  std::string rest(200000, '\0');
  EXPECT_EQ(rep.Read(rest.data(), 1, 200000), 100000) << "a read is cut to what is left";
  EXPECT_EQ(rest.substr(0, 100000), data.substr(100000));
  EXPECT_TRUE(rep.Eof());
}

TEST_F(FileRepPFSTest, ARequestedReadIsDoneAtOnceAndReportsItsBytes) {
  // The host's requests complete at once: the completion gives items x size of that read, the last one's.
  m_root.Write("DATA.BIN", Pattern(1000));
  m_root.Write("NOTE.TXT", "a\r\nb\r\n");
  pkFileRepPFS rep;
  ASSERT_TRUE(rep.Open("data.bin", "rb"));
  // The cases follow one another through the same file: 100 + 80 + 600 + 70 bytes bring the
  // position to 850, so the request for 500 gets the last 150 and the one after it completes with
  // 0.
  struct Case {
    int size, count, bytes;
  } cases[] = {{1, 100, 100}, {8, 10, 80}, {300, 2, 600}, {7, 10, 70}, {1, 500, 150}, {1, 10, 0}};
  char buffer[1000];
  long offset = 0;
  for (const Case& c : cases) {
    EXPECT_TRUE(rep.ReadReq(buffer, c.size, c.count));
    // Starts at -1 so that a completion which leaves the value alone fails, even where 0 bytes are
    // expected.
    int bytes = -1;
    EXPECT_TRUE(rep.ReadReqComplete(bytes));
    EXPECT_EQ(bytes, c.bytes) << c.size << " x " << c.count;
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(bytes)), Pattern(1000).substr(offset, bytes));
    offset += bytes;
  }
  ASSERT_TRUE(rep.Open("note.txt", "r"));
  EXPECT_TRUE(rep.ReadReq(buffer, 1, 10));
  int bytes = -1;
  EXPECT_TRUE(rep.ReadReqComplete(bytes));
  EXPECT_EQ(bytes, 4) << "text mode: the bytes delivered, carriage returns dropped";
}

TEST_F(FileRepPFSTest, SeeksStayInsideTheFile) {
  const std::string data = Pattern(70000);
  m_root.Write("S.BIN", data);
  pkFileRepPFS rep;
  ASSERT_TRUE(rep.Open("s.bin", "rb"));
  EXPECT_TRUE(rep.Seek(70000, pkSeekType_Start));
  EXPECT_TRUE(rep.Eof());
  EXPECT_FALSE(rep.Seek(70001, pkSeekType_Start));
  EXPECT_EQ(rep.LastError(), pkErrorCode_Seek);

  // Each row starts where the one-byte read of the row before left off, so their order matters:
  // 40,001 - 5 is 39,996. The last two rows jump to the end of the file and back to its start,
  // both outside the buffer.
  struct {
    long offset;
    pkSeekType type;
    long expected;
  } const seeks[] = {
      {40000, pkSeekType_Start, 40000},  // outside the buffer: refilled at 32,768
      {-5, pkSeekType_Current, 39996},   // inside it (after the byte read at 40,000)
      {-1, pkSeekType_End, 69999},
      {3, pkSeekType_Start, 3},
  };
  for (const auto& s : seeks) {
    ASSERT_TRUE(rep.Seek(s.offset, s.type));
    EXPECT_EQ(rep.Tell(), s.expected);
    char c = 0;
    ASSERT_EQ(rep.Read(&c, 1, 1), 1);
    EXPECT_EQ(c, data[static_cast<std::size_t>(s.expected)]) << s.expected;
  }
}

TEST_F(FileRepPFSTest, TextModeDropsEveryCarriageReturn) {
  // Six bytes hold two carriage returns, one of them with no line feed after it; both go, which
  // leaves 4.
  m_root.Write("T.TXT", std::string("a\r\nb\rc"));
  pkFileRepPFS rep;
  ASSERT_TRUE(rep.Open("t.txt", "r"));
  char buffer[8] = {};
  EXPECT_EQ(rep.Read(buffer, 1, 8), 4);
  EXPECT_EQ(std::string(buffer, 4), "a\nbc");
}

TEST_F(FileRepPFSTest, TextWritesPutCarriageReturnsBeforeLineFeeds) {
  pkFileRepPFS rep;
  ASSERT_TRUE(rep.Open("host0:Out.txt", "wt"));
  // The result counts the caller's 3 items, not the 4 bytes that reach the file.
  EXPECT_EQ(rep.Write("a\nb", 1, 3), 3);
  EXPECT_FALSE(rep.Eof());
  EXPECT_TRUE(rep.Close());
  std::ifstream in(m_root.Folder() + "/Out.txt", std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "a\r\nb");

  // Appending in binary mode keeps the 4 bytes already there and adds no carriage returns. Of the
  // 40,000 new bytes, 32,768 go out when the buffer fills and 7,232 wait for the Flush.
  ASSERT_TRUE(rep.Open("host0:Out.txt", "ab"));
  std::string big = Pattern(40000);
  EXPECT_EQ(rep.Write(big.data(), 4, 10000), 10000);
  EXPECT_EQ(rep.Size(), 4 + 32768) << "the file system holds what the buffer has written out";
  EXPECT_TRUE(rep.Flush());
  EXPECT_EQ(rep.Size(), 4 + 40000);
  EXPECT_TRUE(rep.Close());
  EXPECT_EQ(std::filesystem::file_size(m_root.Folder() + "/Out.txt"), 40004u);
}

TEST_F(FileRepPFSTest, FilesOpenThroughPkFileWhenNoArchiveHoldsThem) {
  m_root.Write("DATA/NUMBERS.TXT", "1 2 3");
  pkFile file;
  ASSERT_TRUE(file.Open("data/numbers.txt", "r"));
  EXPECT_EQ(file.Size(), 5);
  int bytes = 0;
  char buffer[5];
  EXPECT_TRUE(file.ReadReq(buffer, 1, 5)) << "the host back end reads synchronously";
  EXPECT_TRUE(file.ReadReqComplete(bytes));
  EXPECT_EQ(bytes, 5);
}

TEST_F(FileRepPFSTest, NoNameReachesOutsideTheDataRoot) {
  // This file really exists beside the root, so a failed open below is not down to a missing file.
  const std::string outside = m_root.Folder() + "-outside.txt";
  {
    std::ofstream out(outside);
    out << "secret";
  }
  const std::string leaf = std::filesystem::path(outside).filename().string();
  pkFileRepPFS rep;
  for (const std::string& name :
       {"../" + leaf, "host0:../" + leaf, "host0:./a/../../" + leaf, "cdrom0:\\..\\" + leaf}) {
    EXPECT_FALSE(rep.Open(name.c_str(), "rb")) << name;
  }
  EXPECT_FALSE(rep.Open("host0:../escape.txt", "wb"));
  EXPECT_FALSE(std::filesystem::exists(m_root.Folder() + "/../escape.txt"));
  std::filesystem::remove(outside);
}

TEST_F(FileRepPFSTest, FinalMediaWithoutTheDiscReaderReadsTheDiscDevice) {
  g_qorUseFinalMedia = true;
  m_root.Write("GMD/LEVEL.TXT", "disc");
  pkDirectory::Instance().SetRoot("\\GMD\\");
  pkFileRepPFS rep;
  EXPECT_TRUE(rep.Open("level.txt", "rb")) << "cdrom0:\\GMD/LEVEL.TXT";
  EXPECT_EQ(rep.Size(), 4);
}

}  // namespace
