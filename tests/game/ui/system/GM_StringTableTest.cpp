#include "game/ui/system/GM_StringTable.h"

#include "files/ST_StringTableString.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using parlix::stringtable::GetDefaultStringTable;

TEST(GameStringTable, LoadsEnglishIntoTheDefaultTableWhileItLives) {
  tsTempDataRoot root;
  root.Write("Strings/English.txt", "~StringTable\n{\n\t\"KEY_PRESS_START\" \"Press Start\"\n}\n");
  root.Write("Strings/French.txt", "~StringTable\n{\n\t\"KEY_PRESS_START\" \"Appuyez sur Start\"\n}\n");
  const parlix::stringtable::StringTable* before = &GetDefaultStringTable();
  {
    ::testing::internal::CaptureStderr();
    gmStringTable table(1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("String table \"Strings/English.txt\": 1 keys"),
              std::string::npos);
    ASSERT_TRUE(table.IsLoaded());
    EXPECT_EQ(&GetDefaultStringTable(), &table.GetTable());
    parlix::stringtable::StringTable_String text("KEY_PRESS_START", GetDefaultStringTable());
    EXPECT_STREQ(text.c_str(), "Press Start");
  }
  EXPECT_EQ(&GetDefaultStringTable(), before) << "the default does not outlive the table";
}

TEST(GameStringTable, AMissingFileLeavesTheTextsEmptyWithADebugLine) {
  tsTempDataRoot root;
  const parlix::stringtable::StringTable* before = &GetDefaultStringTable();
  ::testing::internal::CaptureStderr();
  gmStringTable table(1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("did not load"), std::string::npos);
  EXPECT_FALSE(table.IsLoaded());
  EXPECT_EQ(&GetDefaultStringTable(), before);
}

}  // namespace
