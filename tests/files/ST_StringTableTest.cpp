/*
 * Checks string tables loaded from text files: which text a key gets, what is shown for a missing
 * key, and what remains after a failed load. Files are written to a temporary data root, loaded
 * with SerialiseFromFilename, and looked up through StringTable_String. Its display flags and the
 * default table pointer are shared by the whole process, so a test that changes them puts them
 * back before it ends.
 */
#include "files/ST_StringTable.h"

#include "files/ST_StringTableString.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using parlix::stringtable::GetDefaultStringTable;
using parlix::stringtable::SetDefaultStringTable;
using parlix::stringtable::StringTable;
using parlix::stringtable::StringTable_String;

namespace {

// Writes keys and values as they are, without escaping, so a test can place a raw backslash
// sequence in the file.
std::string Table(std::initializer_list<std::pair<const char*, const char*>> entries) {
  std::string text = "~StringTable\n{\n";
  for (const auto& [key, value] : entries) text += std::string("\t\"") + key + "\"\t\"" + value + "\"\n";
  return text + "}\n";
}

// Goes through StringTable_String rather than Find, so the fallback for missing keys is tested
// too.
qorString Show(const char* key, const StringTable& table) {
  return StringTable_String(key, table).GetString();
}

}  // namespace

TEST(StringTable, LooksUpKeysAndShowsMissingOnesAsTheKey) {
  tsTempDataRoot root;
  // The file holds a backslash and an n, which loading or lookup turns into a real line break; the
  // comment line ahead of the table is skipped.
  root.Write("Strings/English.txt", "// texts\n" + Table({{"KEY_YES", "Yes"}, {"KEY_TWO", "one\\ntwo"}}));
  StringTable table;
  ASSERT_TRUE(table.SerialiseFromFilename("Strings/English.txt"));
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(Show("KEY_YES", table), "Yes");
  EXPECT_EQ(Show("KEY_TWO", table), "one\ntwo");
  EXPECT_EQ(Show("KEY_MISSING", table), "KEY_MISSING");
}

TEST(StringTable, TheFirstTextOfAKeyStays) {
  tsTempDataRoot root;
  root.Write("English.txt", Table({{"KEY_A", "first"}, {"KEY_A", "second"}, {"KEY_B", "bee"}}));
  root.Write("French.txt", Table({{"KEY_B", "abeille"}, {"KEY_C", "cé"}}));
  StringTable table;
  ASSERT_TRUE(table.SerialiseFromFilename("English.txt"));
  EXPECT_EQ(Show("KEY_A", table), "first");
  ASSERT_TRUE(table.SerialiseFromFilename("French.txt"));
  EXPECT_EQ(Show("KEY_B", table), "bee") << "a second language only adds new keys";
  EXPECT_EQ(Show("KEY_C", table), "cé");
  // English gives two entries from its three lines, as the second KEY_A is dropped; French adds
  // just KEY_C.
  EXPECT_EQ(table.GetCount(), 3);
}

TEST(StringTable, DisplayModes) {
  StringTable table;
  table.Insert("KEY", "text");
  // Test mode marks a text that was found with YYY and a key without one with XXX.
  StringTable_String::m_bTestMode = true;
  EXPECT_EQ(Show("KEY", table), "YYYtext");
  EXPECT_EQ(Show("GONE", table), "XXXGONE");
  StringTable_String::m_bTestMode = false;
  StringTable_String::m_bMissingStringsUseKey = false;
  EXPECT_EQ(Show("GONE", table), "##MISSING STRING##");
  // Other tests expect a missing key to be shown as itself, so this must be switched on again.
  StringTable_String::m_bMissingStringsUseKey = true;
}

TEST(StringTable, DefaultTable) {
  // Holds only while no table has been set, so a test that sets one must clear it.
  EXPECT_EQ(GetDefaultStringTable().GetCount(), 0);
  EXPECT_EQ(Show("KEY_ANY", GetDefaultStringTable()), "KEY_ANY");
  StringTable table;
  table.Insert("KEY_ANY", "any");
  SetDefaultStringTable(table);
  EXPECT_EQ(&GetDefaultStringTable(), &table);
  EXPECT_EQ(Show("KEY_ANY", GetDefaultStringTable()), "any");
  // The default is the local table itself, not a copy, so the pointer would dangle once the test
  // returns.
  parlix::stringtable::s_pUserDefault_StringTable = nullptr;
}

TEST(StringTable, FailuresAreReported) {
  tsTempDataRoot root;
  root.Write("Wrong.txt", "~OtherTable\n{\n\t\"KEY\"\t\"text\"\n}\n");
  // Breaks off inside the second value, after one complete entry.
  root.Write("Cut.txt", "~StringTable\n{\n\t\"KEY_A\"\t\"a\"\n\t\"KEY_B\"\t\"unterminated");
  StringTable table;
  EXPECT_FALSE(table.SerialiseFromFilename("Missing.txt"));
  EXPECT_FALSE(table.SerialiseFromFilename(nullptr));
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_FALSE(table.SerialiseFromFilename("Wrong.txt"));
  EXPECT_FALSE(table.SerialiseFromFilename("Cut.txt"));
  EXPECT_EQ(Show("KEY_A", table), "a") << "what was read before the damage stays";
  EXPECT_EQ(Show("KEY_B", table), "KEY_B");
}

TEST(StringTable, ABlockWithoutItsBraceIsReported) {
  tsTempDataRoot root;
  // Here the next block starts before the closing brace; in the other file the text just ends.
  root.Write("Open.txt", "~StringTable\n{\n\t\"KEY_A\"\t\"a\"\n~Next\n");
  root.Write("End.txt", "~StringTable\n{\n\t\"KEY_A\"\t\"a\"\n");
  StringTable table;
  EXPECT_FALSE(table.SerialiseFromFilename("Open.txt"));
  EXPECT_FALSE(table.SerialiseFromFilename("End.txt"));
  EXPECT_EQ(Show("KEY_A", table), "a");
}

TEST(StringTable, TheSampleDiscTablesShareTheirKeys) {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "ROBOTS_SOURCE_DIR is not set";
  tsTempDataRoot root;
  // One table per language: in a shared one the first text of each key would stay and hide the
  // later languages.
  std::vector<StringTable> tables(5);
  const char* languages[] = {"English", "French", "German", "Italian", "Spanish"};
  for (int i = 0; i < 5; ++i) {
    // Binary mode copies the bytes unchanged into the temporary root, where the loader looks for
    // them.
    std::ifstream in(std::string(source) + "/data/Strings/" + languages[i] + ".txt", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::string name = std::string("Strings/") + languages[i] + ".txt";
    root.Write(name, content.str());
    ASSERT_TRUE(tables[i].SerialiseFromFilename(name.c_str())) << languages[i];
    // English is loaded in the first round and serves as the measure for the other four.
    EXPECT_EQ(tables[i].GetCount(), tables[0].GetCount()) << languages[i];
    EXPECT_NE(tables[i].Find("KEY_PRESS_START"), nullptr) << languages[i];
  }
  EXPECT_EQ(Show("KEY_PRESS_START", tables[1]), "Appuyez sur START");
}
