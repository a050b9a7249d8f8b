/*
 * Checks pkFile as the front for a back end that it is given or finds by name, then the back ends
 * for a memory block and for a list of alternatives, and the counter of bytes read. A pkFile takes
 * over the back end passed to it, so a test deletes one only after RelinquishRep. The byte counter
 * and its callback are process-wide, which is why the tests that use them share a fixture that
 * resets both.
 */
#include "files/PK_File.h"

#include "files/PK_FileRepMemory.h"
#include "files/PK_FileRepMulti.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> g_byteCounts;

void RecordByteCount(int bytes) {
  g_byteCounts.push_back(bytes);
}

class ByteCounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_byteCounts.clear();
    pkByteCountReset();
  }
  void TearDown() override {
    pkByteCountSetCallback(nullptr, 1);
    pkByteCountReset();
  }
};

TEST(File, WithoutABackEnd) {
  pkFile file;
  char buffer[4];
  int bytes = 7;
  EXPECT_EQ(file.Size(), 0);
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_TRUE(file.Eof());
  EXPECT_FALSE(file.Seek(0, pkSeekType_Start));
  EXPECT_EQ(file.Read(buffer, 1, 4), 0);
  EXPECT_FALSE(file.ReadReq(buffer, 1, 4));
  EXPECT_TRUE(file.ReadReqComplete(bytes));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(file.Printf("%d", 1), 0);
}

TEST(File, OnlyReadModesOpen) {
  tsTempDataRoot root;
  root.Write("A.TXT", "abc");
  for (const char* mode : {"w", "", "a", "wb"}) {
    // A new pkFile for each mode, so the error checked cannot be left over from the mode before.
    pkFile file;
    EXPECT_FALSE(file.Open("a.txt", mode)) << mode;
    EXPECT_EQ(file.LastError(), pkErrorCode_Mode) << mode;
  }
  pkFile file;
  EXPECT_TRUE(file.Open("a.txt", "rb"));
  EXPECT_EQ(file.Size(), 3);
}

TEST(File, ArchivesOnlyNeverAskTheDisk) {
  tsTempDataRoot root;
  root.Write("ONDISK.TXT", "abc");
  pkFileSources saved = pkGetFileSources();
  pkSetFileSources(0);
  pkFile file;
  EXPECT_FALSE(file.Open("ondisk.txt", "rb"));
  EXPECT_EQ(file.LastError(), pkErrorCode_NotFound);
  // The setting is global and has to be restored. The same name then opens, which shows that the
  // file was there all along.
  pkSetFileSources(saved);
  EXPECT_TRUE(file.Open("ondisk.txt", "rb"));
}

TEST(File, CloseHandsOverTheBackEndsErrorAndForgetsTheName) {
  static const char data[] = "0123456789";
  auto* rep = new pkFileRep_Memory(data, 10);
  rep->SetError(pkErrorCode_Read);
  pkFile file(rep);
  EXPECT_EQ(file.GetName(), "");
  EXPECT_EQ(file.LastError(), pkErrorCode_Read);
  EXPECT_TRUE(file.Close());
  // The back end has been given up by now, so the pkFile itself must have kept the error.
  EXPECT_EQ(file.LastError(), pkErrorCode_Read);
  EXPECT_FALSE(file.IsOpen());
}

TEST(File, RelinquishRepDetachesTheBackEnd) {
  static const char data[] = "0123456789";
  pkFile file(new pkFileRep_Memory(data, 10));
  pkFileRep* rep = file.RelinquishRep();
  ASSERT_NE(rep, nullptr);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(rep->Size(), 10);
  delete rep;
}

TEST_F(ByteCounterTest, ZeroBytesPerCallbackCallsBackAfterEveryCountedRead) {
  static const char data[64] = {};
  pkFile file(new pkFileRep_Memory(data, sizeof data));
  pkByteCountSetCallback(RecordByteCount, 0);
  char buffer[8];
  file.Read(buffer, 1, 3);
  file.Read(buffer, 0, 3);  // a size below 1 counts nothing
  file.Read(buffer, 4, 2);
  // The callback gets the running total: 3, then 3 + 4 x 2 = 11.
  EXPECT_EQ(g_byteCounts, (std::vector<int>{3, 11}));
}

TEST_F(ByteCounterTest, CallbackOncePerThousandBytesDueAtMostOncePerRead) {
  static const char data[10000] = {};
  pkFile file(new pkFileRep_Memory(data, sizeof data));
  pkByteCountSetCallback(RecordByteCount, 1000);
  std::vector<char> buffer(2500);
  // Each read passes two or three multiples of 1,000 but calls back once, with the total reached:
  // 2,500 passes 1,000 and 2,000, and the next callback is then due at 3,000.
  for (int i = 0; i < 3; ++i) file.Read(buffer.data(), 2500, 1);
  EXPECT_EQ(g_byteCounts, (std::vector<int>{2500, 5000, 7500}));

  g_byteCounts.clear();
  pkBytesCountReduce(7500);  // no callback for a reduction
  EXPECT_TRUE(g_byteCounts.empty());
  file.Seek(0, pkSeekType_Start);
  // 7,500 - 7,500 + 500 puts the total at 500. Lowering the total does not lower the point where
  // the next callback is due.
  file.Read(buffer.data(), 500, 1);
  EXPECT_TRUE(g_byteCounts.empty()) << "the next callback is still due at 8,000";
}

TEST(FileRepMemory, SeeksWithinItsBlockOnly) {
  static const char data[100] = {};
  pkFileRep_Memory rep(data, 100);
  EXPECT_FALSE(rep.Seek(101, pkSeekType_Start));
  EXPECT_EQ(rep.LastError(), pkErrorCode_Seek);
  EXPECT_TRUE(rep.Seek(100, pkSeekType_Start));
  EXPECT_TRUE(rep.Eof());
  EXPECT_TRUE(rep.Seek(-10, pkSeekType_End));
  EXPECT_EQ(rep.Tell(), 90);
  // 90 - 91 would be -1. The refused seek leaves the position at 90, so the Read below has 10
  // bytes to draw on: two whole items of 4, with 2 bytes over.
  EXPECT_FALSE(rep.Seek(-91, pkSeekType_Current));
  EXPECT_FALSE(rep.Open("name", "rb"));
  char buffer[40];
  EXPECT_EQ(rep.Read(buffer, 4, 10), 2) << "8 bytes left give 2 whole items of 4";
}

TEST(FileRepMulti, ReadsFallBackToTheNextAlternative) {
  static const char shortCopy[] = "0123";
  static const char fullCopy[] = "0123456789";
  auto** alternatives = new pkFileRep*[2];
  alternatives[0] = new pkFileRep_Memory(shortCopy, 4);
  alternatives[1] = new pkFileRep_Memory(fullCopy, 10);
  pkFileRepMulti multi(alternatives, 2);

  char buffer[8] = {};
  EXPECT_EQ(multi.Read(buffer, 2, 2), 2);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(multi.Tell(), 4);
  // Needs 6 bytes where the short copy has none left. The full copy has to continue at 4, the
  // position reached through the first one, to deliver 456789.
  EXPECT_EQ(multi.Read(buffer, 3, 2), 2) << "the short copy falls short; the full copy serves";
  EXPECT_EQ(std::string(buffer, 6), "456789");
  EXPECT_EQ(multi.Tell(), 10);
  EXPECT_EQ(multi.Size(), 10);
  EXPECT_TRUE(multi.Seek(2, pkSeekType_Start));
  EXPECT_EQ(multi.Tell(), 2);
  EXPECT_FALSE(multi.Seek(11, pkSeekType_Start));
  EXPECT_TRUE(multi.Close());
}

TEST(FileRepMultiDeathTest, OpeningByNameIsFatal) {
  auto** alternatives = new pkFileRep*[0];
  // Built outside EXPECT_EXIT, so the exit has to come from Open and not from the constructor.
  pkFileRepMulti multi(alternatives, 0);
  EXPECT_EXIT(multi.Open("x", "rb"), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(FileRepDeathTest, AsynchronousReadOfABackEndWithoutOneIsFatal) {
  static const char data[4] = {};
  pkFile file(new pkFileRep_Memory(data, 4));
  char buffer[4];
  // EXPECT_EXIT runs the read in a child process, so the test run survives it. A pkFile with no
  // back end at all just returns false here.
  EXPECT_EXIT(file.ReadReq(buffer, 1, 4), ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
