/*
 * Runs gmStringTable over one-key table files in a temporary data root and reads the outcome back
 * as shown text, stored language, default table address and stderr output. The fixture writes
 * English, French, Spanish and Italian files but no German one, so asking for German is the
 * failing load. Region and console language are global state that tests set before they construct
 * a table, since Automatic is resolved from both. Constructing a table installs it as the default
 * when its file loads, and destroying it brings the previous default back.
 */
#include "game/ui/system/GM_StringTable.h"

#include "files/ST_StringTableString.h"
#include "foundation/util/UT_Localisation.h"
#include "foundation/util/UT_Localisation_Testing.h"
#include "platform/host/HOST_Testing.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using parlix::stringtable::GetDefaultStringTable;

// The text goes between the quotes unescaped, so it must hold no quote of its own. The result is a
// table of exactly one key, which is why the load report below says "1 keys".
std::string TableFile(const char* text) {
  return std::string("~StringTable\n{\n\t\"KEY_PRESS_START\" \"") + text + "\"\n}\n";
}

// Asks whichever table is the default at the moment of the call, so a wrong text can also mean
// that the wrong table is installed. Returning a std::string makes the comparisons go by content,
// not by pointer.
std::string Shown(const char* key) {
  return parlix::stringtable::StringTable_String(key, GetDefaultStringTable()).c_str();
}

class GameStringTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before a test body can change the region, so that TearDown can put it back.
    region = utLocalisation::GetRegion();
    root.Write("Strings/English.txt", TableFile("Press Start"));
    root.Write("Strings/French.txt", TableFile("Appuyez sur Start"));
    root.Write("Strings/Spanish.txt", TableFile("Pulsa Start"));
    root.Write("Strings/Italian.txt", TableFile("Premi Start"));
  }
  void TearDown() override {
    utLocalisation_SetRegion(region);
    // The console language is not saved like the region; it goes back to a fixed 1, which resolves
    // to English.
    platform::host::SetSystemLanguage(1);
  }
  int region = 0;
  tsTempDataRoot root;
};

TEST_F(GameStringTable, AutomaticFollowsTheRegionAndTheConsoleLanguage) {
  using T = gmStringTable;
  // Console languages 0 Japanese to 7 Portuguese, then values no console gives.
  const T::Table tables[] = {T::English, T::English, T::French,  T::Spanish, T::German,
                             T::Italian, T::English, T::Spanish, T::English, T::English};
  // The language is also the index into the ten expected tables: 2 gives French, 7 Spanish, and 8
  // and 9 fall back to English.
  for (int language = 0; language < 10; ++language) {
    SCOPED_TRACE(language);
    EXPECT_EQ(T::ResolveAutomatic(0, language), T::English) << "region 0 is always English";
    EXPECT_EQ(T::ResolveAutomatic(1, language), tables[language]);
    EXPECT_EQ(T::ResolveAutomatic(3, language), tables[language]);
  }
  // Kept out of the loop because -1 cannot index the expected tables.
  EXPECT_EQ(T::ResolveAutomatic(1, -1), T::English);
}

TEST_F(GameStringTable, AutomaticOnAPortugueseConsoleLoadsSpanish) {
  utLocalisation_SetRegion(1);
  platform::host::SetSystemLanguage(7);
  // Starts in English, before stderr is captured, so the switch is a real change and the captured
  // output holds only the Spanish load.
  gmStringTable table(gmStringTable::English);
  ::testing::internal::CaptureStderr();
  table.SetLanguage(gmStringTable::Automatic);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("String table \"Strings/Spanish.txt\": 1 keys"),
            std::string::npos);
  // The resolved table is stored, not the Automatic that was asked for.
  EXPECT_EQ(table.GetLanguage(), gmStringTable::Spanish);
  EXPECT_EQ(Shown("KEY_PRESS_START"), "Pulsa Start");
  EXPECT_EQ(Shown("KEY_NOT_THERE"), "KEY_NOT_THERE") << "a missing key shows as itself";
}

TEST_F(GameStringTable, TheConstructorAppliesTheTableAskedFor) {
  utLocalisation_SetRegion(2);
  platform::host::SetSystemLanguage(2);
  // Identity is compared by address: the same default must be back once the inner scope has
  // destroyed the table.
  const parlix::stringtable::StringTable* before = &GetDefaultStringTable();
  {
    gmStringTable table(gmStringTable::Automatic);
    EXPECT_EQ(gmStringTable::GetInstance(), &table);
    EXPECT_EQ(table.GetLanguage(), gmStringTable::French);
    EXPECT_EQ(&GetDefaultStringTable(), &table.GetTable());
    EXPECT_EQ(Shown("KEY_PRESS_START"), "Appuyez sur Start");
  }
  EXPECT_EQ(&GetDefaultStringTable(), before) << "the default does not outlive the table";
  EXPECT_EQ(gmStringTable::GetInstance(), nullptr);
}

TEST_F(GameStringTable, TheCurrentLanguageReadsNothingAndAnotherReadsAfresh) {
  gmStringTable table(gmStringTable::English);
  // Rewrites the file behind the table that is already loaded; only a fresh read can bring the new
  // text to light.
  root.Write("Strings/English.txt", TableFile("Changed"));
  table.SetLanguage(gmStringTable::English);
  EXPECT_EQ(Shown("KEY_PRESS_START"), "Press Start") << "English was current: nothing read";
  table.SetLanguage(gmStringTable::Italian);
  EXPECT_EQ(Shown("KEY_PRESS_START"), "Premi Start") << "no English text left over";
  table.SetLanguage(gmStringTable::English);
  EXPECT_EQ(Shown("KEY_PRESS_START"), "Changed");
}

TEST_F(GameStringTable, AnUnreadableFileKeepsLanguageAndTable) {
  gmStringTable table(gmStringTable::French);
  // The address is kept to show that a failed load leaves the same table object in place, not an
  // equal copy.
  const parlix::stringtable::StringTable* french = &table.GetTable();
  ::testing::internal::CaptureStderr();
  table.SetLanguage(gmStringTable::German);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("String table \"Strings/German.txt\" did not load"),
            std::string::npos);
  EXPECT_EQ(table.GetLanguage(), gmStringTable::French);
  EXPECT_EQ(&table.GetTable(), french);
  EXPECT_EQ(&GetDefaultStringTable(), french);
  EXPECT_EQ(Shown("KEY_PRESS_START"), "Appuyez sur Start");
  // A value outside the tables is stored without loading.
  table.SetLanguage(static_cast<gmStringTable::Table>(9));
  // Language and text now disagree: the stored value is 9 while the French table remains the
  // default.
  EXPECT_EQ(table.GetLanguage(), 9);
  EXPECT_EQ(&GetDefaultStringTable(), french);
}

TEST_F(GameStringTable, NoFileAtStartLeavesTheBuiltInTable) {
  // Made after the fixture's root and holding no files, so the English file written in SetUp is
  // not found.
  tsTempDataRoot empty;
  const parlix::stringtable::StringTable* before = &GetDefaultStringTable();
  ::testing::internal::CaptureStderr();
  gmStringTable table(gmStringTable::English);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("did not load"), std::string::npos);
  EXPECT_EQ(table.GetLanguage(), 0);
  EXPECT_EQ(&GetDefaultStringTable(), before);
}

// A key the table lacks shows as itself, and the first time it is asked for a debug line names it; a text that is
// no key (already translated, a format) passes unreported. A new table reports its missing keys afresh.
TEST_F(GameStringTable, AMissingKeyIsShownAsItselfWithOneDebugLineNamingIt) {
  gmStringTable table(gmStringTable::English);
  // Counts the reports for one key. The closing quote is part of the searched line, so a longer
  // key that begins with this one is not counted.
  const auto reports = [](const std::string& output, const std::string& key) {
    int count = 0;
    const std::string line = "String table: no text for \"" + key + "\"";
    for (auto at = output.find(line); at != std::string::npos; at = output.find(line, at + 1)) ++count;
    return count;
  };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(gmStringTable::Translate("KEY_NOT_THERE"), "KEY_NOT_THERE");
  EXPECT_EQ(gmStringTable::Translate("KEY_NOT_THERE"), "KEY_NOT_THERE");
  EXPECT_EQ(gmStringTable::Translate("KEY_ALSO_MISSING"), "KEY_ALSO_MISSING");
  EXPECT_EQ(gmStringTable::Translate("%0.3f sec"), "%0.3f sec");
  EXPECT_EQ(gmStringTable::Translate("KEY_PRESS_START"), "Press Start");
  std::string output = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(reports(output, "KEY_NOT_THERE"), 1);
  EXPECT_EQ(reports(output, "KEY_ALSO_MISSING"), 1);
  EXPECT_EQ(output.find("%0.3f"), std::string::npos);
  EXPECT_EQ(output.find("KEY_PRESS_START"), std::string::npos);

  // Switched before the capture begins, so the output holds only what the lookup itself reports.
  table.SetLanguage(gmStringTable::French);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(gmStringTable::Translate("KEY_NOT_THERE"), "KEY_NOT_THERE");
  output = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(reports(output, "KEY_NOT_THERE"), 1) << "the French table is asked afresh";
}

}  // namespace
