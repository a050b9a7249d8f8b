/*
 * Opens small files in a temporary data root through utBufferedSerialiser and reads one integer
 * back, in binary and in text form. ValuesFile writes the block and ReadValue takes it apart
 * again, so the two must keep the same order of block, label, value and new line. IsGood has to be
 * checked before the serialiser is used, as the pointer is null when the file is missing or empty.
 */
#include "foundation/util/UT_BufferedSerialiser.h"

#include "files/PK_Directory.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

namespace {

std::string ValuesFile(bool binary, int value) {
  ts::SerialiserWriter writer(binary);
  writer.BeginBlock("Values").Label("Value").Int(value).NewLine().EndBlock();
  return writer.Bytes();
}

int ReadValue(pkSerialiser& serialiser) {
  int value = 0;
  serialiser.BeginBlock("Values", nullptr);
  serialiser.TextLabel("Value");
  serialiser.Serialise(value);
  serialiser.TextNewLine();
  serialiser.EndBlock("Values");
  return value;
}

TEST(BufferedSerialiser, ReadsBothForms) {
  tsTempDataRoot root;
  root.Write("VALUES.BDB", ValuesFile(true, 41));
  root.Write("VALUES.TDB", ValuesFile(false, 42));
  utBufferedSerialiser binary("values.bdb", utBufferedSerialiser::Mode_Binary, false);
  ASSERT_TRUE(binary.IsGood());
  ASSERT_NE(binary.GetSerialiser(), nullptr);
  EXPECT_TRUE(binary.GetSerialiser()->Binary());
  EXPECT_EQ(ReadValue(*binary.GetSerialiser()), 41);
  utBufferedSerialiser text("values.tdb", utBufferedSerialiser::Mode_Text, false);
  ASSERT_TRUE(text.IsGood());
  EXPECT_FALSE(text.GetSerialiser()->Binary());
  EXPECT_EQ(ReadValue(*text.GetSerialiser()), 42);
  EXPECT_TRUE(text.GetSerialiser()->Good());
  // Both objects are still alive here, so the flag has to be cleared before their destructors run.
  EXPECT_FALSE(g_allocateHigh);
}

TEST(BufferedSerialiser, MissingOrEmptyFileIsNotGood) {
  tsTempDataRoot root;
  root.Write("EMPTY.BDB", "");
  for (const char* name : {"missing.bdb", "empty.bdb"}) {
    utBufferedSerialiser buffered(name, utBufferedSerialiser::Mode_Binary, false);
    EXPECT_FALSE(buffered.IsGood()) << name;
    EXPECT_EQ(buffered.GetSerialiser(), nullptr) << name;
    // Allocation is back at the bottom of the heap.
    EXPECT_FALSE(g_allocateHigh) << name;
  }
}

TEST(BufferedSerialiser, NameFromTheRootIgnoresTheCurrentDirectory) {
  tsTempDataRoot root;
  root.Write("TOP.TDB", ValuesFile(false, 7));
  // The pushed directory makes the relative name point to a file that does not exist, while the
  // name taken from the root still reaches TOP.TDB.
  pkDirectory::Instance().Push("/levels/");
  utBufferedSerialiser relative("top.tdb", utBufferedSerialiser::Mode_Text, false);
  utBufferedSerialiser fromRoot("top.tdb", utBufferedSerialiser::Mode_Text, true);
  EXPECT_EQ(pkDirectory::Instance().Get(), pkDirectory::Simplify("/levels/"));
  // The directory stack is shared by the process, so the pop comes before the ASSERT, which could
  // leave the test early.
  pkDirectory::Instance().Pop();
  EXPECT_FALSE(relative.IsGood());
  ASSERT_TRUE(fromRoot.IsGood());
  EXPECT_EQ(ReadValue(*fromRoot.GetSerialiser()), 7);
}

}  // namespace
