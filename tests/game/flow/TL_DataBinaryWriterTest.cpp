// The binary forms of the data-object files as the tools write them: the sample's meta game data reads
// alike from its binary dictionary and database, and a dictionary whose derived type sorts before its base
// keeps the inheritance.
#include "tools/data/TL_DataBinaryWriter.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts text data files in a temporary data root to their binary form and opens the results
// with the ordinary database reader. The fixture starts the dictionary manager for each test and
// shuts it down afterwards, while Convert turns one text file into its binary sibling in the same
// root. The two round-trip tests write text, convert it, restart the manager so that reading
// begins with a fresh one, and then open only the ".bdb" name. One compares a whole data set
// loaded both ways, another checks a small inheritance case against known values, and the last
// covers file names and files that cannot be read.
class DataBinaryWriter : public ::testing::Test {
 protected:
  void SetUp() override { dbDictionaryManager::Startup(true); }
  void TearDown() override { dbDictionaryManager::Shutdown(); }

  // NAME's binary form written beside it.
  void Convert(const std::string& name) {
    // The name alone picks the writer: one containing ".tmd" goes to WriteDictionary, and any
    // other, such as "MetaGame.tdb", to WriteDatabase. A failed ASSERT here returns from Convert
    // only, so the calling test is marked failed but still runs on.
    std::string bytes;
    std::string error;
    const bool dictionary = name.find(".tmd") != std::string::npos;
    ASSERT_TRUE(dictionary ? tlDataBinary::WriteDictionary(name, bytes, &error)
                           : tlDataBinary::WriteDatabase(name, bytes, &error))
        << error;
    // Both kinds of file must open with the same four-byte tag, checked before the bytes are
    // stored under the name BinaryName gives.
    ASSERT_EQ(bytes.compare(0, 4, "PAKL"), 0);
    root.Write(tlDataBinary::BinaryName(name), bytes);
  }

  tsTempDataRoot root;
};

TEST_F(DataBinaryWriter, TheSampleMetaGameReadsAlikeInBothForms) {
  ts::WriteSampleMetaGame(root);
  Convert("MetaGame.tmd");
  Convert("MetaGame.tdb");
  // The manager lives across the conversions, so it is restarted here; otherwise the reads below
  // could be answered by dictionaries met while converting.
  dbDictionaryManager::Shutdown();
  dbDictionaryManager::Startup(true);

  gmMetaGameStaticData text;
  text.BuildData();
  gmMetaGameStaticData binary;
  {
    // The database lives only in this block. The comparisons below run after it is destroyed, so
    // the static data must hold its values without leaning on the open database.
    dbDatabase database;
    ASSERT_TRUE(database.Open("MetaGame.bdb", false));
    // The included dictionaries must be binary too, or the test would pass with a binary database
    // resting on a text dictionary.
    for (dbDictionary* dictionary : database.GetIncludedDictionaries()) EXPECT_TRUE(dictionary->IsBinary());
    EXPECT_EQ(database.GetNumObjects(), 51) << "50 records and the starting progress";
    binary.ReadDatabase(database);
  }
  for (unsigned short heliant = 0; heliant < 3; ++heliant) {
    const gmMetaGameHeliantStaticData& a = *text.GetHeliantStaticData(heliant);
    const gmMetaGameHeliantStaticData& b = *binary.GetHeliantStaticData(heliant);
    EXPECT_EQ(a.m_health, b.m_health);
    EXPECT_EQ(a.m_sidekickDrainRateHurt, b.m_sidekickDrainRateHurt);
    EXPECT_EQ(a.m_zoomLevels, b.m_zoomLevels);
    // Equal sizes are asserted first because the loop indexes both lists with a's count.
    ASSERT_EQ(a.m_meleeHits.size(), b.m_meleeHits.size());
    for (std::size_t hit = 0; hit < a.m_meleeHits.size(); ++hit) {
      EXPECT_EQ(a.m_meleeHits[hit].nodeName, b.m_meleeHits[hit].nodeName);
      EXPECT_EQ(a.m_meleeHits[hit].windowStartTime, b.m_meleeHits[hit].windowStartTime);
    }
  }
  // Gizmites are looked up by a mask with one bit set, not by index: bit 5 asks for 0x20. The
  // shifted one is 64 bits wide because bits 32 to 47 would not fit a 32-bit integer.
  for (int bit = 0; bit < 48; ++bit) {
    const gmMetaGameGizmiteStaticData& a = *text.GetGizmiteStaticData(1ull << bit);
    const gmMetaGameGizmiteStaticData& b = *binary.GetGizmiteStaticData(1ull << bit);
    EXPECT_EQ(a.m_team, b.m_team) << bit;
    EXPECT_EQ(a.m_rangeBonus, b.m_rangeBonus) << bit;
    EXPECT_EQ(a.GetNameKey(), b.GetNameKey()) << bit;
    EXPECT_EQ(a.m_absorbPercentage, b.m_absorbPercentage) << bit;
    EXPECT_EQ(a.m_healthRegenPerSecond, b.m_healthRegenPerSecond) << bit;
    EXPECT_EQ(a.m_timeActive, b.m_timeActive) << bit;
  }
  for (int episode = 0; episode < 9; ++episode) {
    const gmMetaGameEpisodeStaticData& a = *text.GetEpisodeStaticData(episode);
    const gmMetaGameEpisodeStaticData& b = *binary.GetEpisodeStaticData(episode);
    EXPECT_EQ(a.m_directoryName, b.m_directoryName);
    EXPECT_EQ(a.m_alternativeDirectoryName, b.m_alternativeDirectoryName);
    EXPECT_EQ(a.m_warpGateMusicTrack, b.m_warpGateMusicTrack);
    EXPECT_EQ(a.m_bossType, b.m_bossType);
  }
  // Comparing the two forms cannot show a value that both read wrongly in the same way, so the
  // checks after this total hold the binary side to fixed numbers.
  EXPECT_EQ(text.GetTotalNumberOfGizmitesPlaced(), binary.GetTotalNumberOfGizmitesPlaced());
  EXPECT_FLOAT_EQ(binary.GetGizmiteTeamStaticData(2)->m_vitrionMaximumBonus, 0.25f);
  EXPECT_EQ(binary.GetDifficultyData(2)->m_healthMultiplierMinion, 2.0f);
  EXPECT_EQ(binary.GetGlobalData()->m_crosshairColour, 0xFFFF7F00u);
  EXPECT_EQ(binary.GetGlobalData()->m_hulloxSpawnPosition.y, -40.0f);
}

TEST_F(DataBinaryWriter, ADerivedTypeThatSortsFirstKeepsItsBase) {
  // Zulu is the base and Alpha derives from it through the ":Zulu" line, so in name order the
  // derived type comes before the type it needs. Kind defaults to "B", the second of its three
  // choices.
  root.Write("Kinds.tmd",
             "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~Zulu\n\t{\n"
             "\t\tInteger \"False\" \"Size\" 3 \"\"\n\t\tEnum \"False\" \"Kind\" \"B\" \"[A,B,C]\"\n\t}\n"
             "\t~Alpha\n\t{\n\t\t:Zulu\n\t\tString \"False\" \"Name\" \"alpha\" \"\"\n\t}\n}\n");
  // Instance values carry no names; they follow the field order, base fields first. Object 4
  // therefore reads as Size 9, Kind left at its default and Name "four", and object 2 as Size at
  // its default and Kind 2.
  root.Write("Kinds.tdb",
             "3507\n~IncludedFiles\n{\n\t\"Kinds.tmd\"\n}\n~FileDictionary\n{\n\t~Zulu\n\t{\n"
             "\t\t\"Size\"\n\t\t\"Kind\"\n\t}\n\t~Alpha\n\t{\n\t\t\":Zulu\"\n\t\t\"Name\"\n\t}\n}\n"
             "~Instances\n{\n\t~Alpha\n\t{\n\t\tObjectId:       4\n\t\tNotDefault 9\n\t\tDefault\n"
             "\t\tNotDefault \"four\"\n\t}\n\t~Zulu\n\t{\n\t\tObjectId:       2\n\t\tDefault\n"
             "\t\tNotDefault 2\n\t}\n}\n");
  Convert("Kinds.tmd");
  Convert("Kinds.tdb");
  dbDictionaryManager::Shutdown();
  dbDictionaryManager::Startup(true);
  dbDatabase database;
  ASSERT_TRUE(database.Open("Kinds.bdb", false));
  dbObject* alpha = database.GetObject(4);
  ASSERT_NE(alpha, nullptr);
  // If the link to the base were lost in the binary form, this would fail, and Size and Kind,
  // which Alpha only inherits, would have no place in the object.
  EXPECT_TRUE(alpha->IsOfType("Zulu"));
  EXPECT_EQ(alpha->GetData("Size")->GetDataLong(), 9);
  EXPECT_EQ(alpha->GetData("Kind")->GetDataEnum(), 1) << "the dictionary's default";
  EXPECT_EQ(alpha->GetData("Name")->GetDataString(), "four");
  dbObject* zulu = database.GetObject(2);
  ASSERT_NE(zulu, nullptr);
  // Object 2 mirrors object 4: here Size falls back to the dictionary's 3 and Kind is the stored
  // value, 2 for "C".
  EXPECT_EQ(zulu->GetData("Size")->GetDataLong(), 3);
  EXPECT_EQ(zulu->GetData("Kind")->GetDataEnum(), 2);
}

TEST_F(DataBinaryWriter, NamesAndFailures) {
  // Only the extension changes and a leading directory is kept; a name with neither data extension
  // comes back as it was.
  EXPECT_EQ(tlDataBinary::BinaryName("a/MetaGame.tmd"), "a/MetaGame.bmd");
  EXPECT_EQ(tlDataBinary::BinaryName("MetaGame.tdb"), "MetaGame.bdb");
  EXPECT_EQ(tlDataBinary::BinaryName("notes.txt"), "notes.txt");
  std::string bytes;
  std::string error;
  // A source that cannot be read gives false and a message that starts with the file's name, not
  // an empty output reported as success.
  EXPECT_FALSE(tlDataBinary::WriteDatabase("Missing.tdb", bytes, &error));
  EXPECT_EQ(error, "Missing.tdb: cannot be read");
  EXPECT_FALSE(tlDataBinary::WriteDictionary("Missing.tmd", bytes, &error));
}

}  // namespace
