// The level's animation data: "AnimConfig" of version 3 in both forms and of the old versions 0 to 2, the
// list set that applies once the episode is completed, actor names without regard to case, bad files.
#include "game/flow/level/GM_AnimLevelData.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "tests/support/TS_MetaGameData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "files/data/DB_DictionaryManager.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/animation/TL_AnimConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// It ends in a slash because the tests append file names straight to it, and the same path returns
// in the messages that the fatal loads are expected to print.
const char* const kDirectory = "Levels/Test/";

// Writes one named list in the text form, with one word per line. What "after" holds is put behind
// every word, so the word "a" with " 7" becomes the line "a 7". An empty list still gives the name
// and its two braces.
std::string Block(const std::string& name, const Names& words, const std::string& after = "") {
  std::string text = "~" + name + "\n{\n";
  for (const std::string& word : words) text += "\t" + word + after + "\n";
  return text + "}\n";
}

// The first pair of lists goes into the block that is read back as set 0, the second pair into the
// one read back as set 1. Both blocks are written even when their lists are empty.
std::string Version3(const Names& files0, const Names& actors0, const Names& files1, const Names& actors1) {
  return "~AnimConfig\n{\n3\n~Level_Not_Complete\n{\n" + Block("ZipNames", files0) + Block("ActorPool", actors0) +
         "}\n~Level_Complete\n{\n" + Block("ZipNames", files1) + Block("ActorPool", actors1) + "}\n}\n";
}

// An old file: its body alone is version 0; versions 1 and 2 come inside an "AnimConfig" block.
std::string OldVersion(unsigned version, const Names& files, const Names& actors) {
  std::string body = Block("Common", files) + Block("ActorPool", actors, version == 0 ? " 7" : "");
  // The four further lists hold names found nowhere else, so one that slipped into a set would
  // break the exact comparisons. One of them is left empty to cover a list without words.
  if (version == 2) {
    body += Block("LevelDonePrototypeList", {"dropA"}) + Block("LevelDoneActorList", {"dropB"}) +
            Block("NarrativePrototypeList", {}) + Block("NarrativeActorList", {"dropC"});
  }
  if (version == 0) return body;
  return "~AnimConfig\n{\n" + std::to_string(version) + "\n" + body + "}\n";
}

class AnimLevelData : public ::testing::Test {
 protected:
  // The sample metagame data is on disc before gmMetaGame starts. The getters of the animation
  // data choose their set by the episode's progress, so the metagame starts first and is shut down
  // after them.
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(m_root);
    gmMetaGame::Startup();
    gmAnimLevelData::Startup();
  }
  void TearDown() override {
    gmAnimLevelData::Shutdown();
    gmMetaGame::Shutdown();
    dbDictionaryManager::Shutdown();
  }
  // Clears before loading, so that a test which loads several times compares one file's names
  // alone. Files stay on disc between calls: a ".gbin" once written in a test also wins over any
  // ".gtxt" written later.
  void Load(const std::string& name, const std::string& bytes) {
    m_root.Write(kDirectory + name, bytes);
    gmAnimLevelData::Clear();
    gmAnimLevelData::Load(kDirectory);
  }
  // Reads a set by its index, whatever the episode's progress, unlike GetFileNameList and
  // GetActorNameList, which pick the set themselves.
  static Names Files(int set) { return gmAnimLevelData::FileNames(set); }
  static Names Actors(int set) { return gmAnimLevelData::ActorNames(set); }

  tsTempDataRoot m_root;
};

TEST_F(AnimLevelData, Version3ReadsTheSameInBothFormsListZeroSortedListOneInFileOrder) {
  const std::string text = Version3({"Walker.zip", "Birds.zip"}, {"gmActorSarge", "gmActorLightGrunt"},
                                    {"Zed.zip", "Able.zip"}, {"gmActorSarge"});
  // The text pass has to come first: it must run while no ".gbin" exists, since that file would be
  // read in its place.
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    m_root.Write(std::string(kDirectory) + "AnimConfig.gtxt", text);
    Load(binary ? "AnimConfig.gbin" : "AnimConfig.gtxt", tl::ConvertAnimConfig(text, binary));
    // Both sets are given out of alphabetical order, so the results differ by treatment: Walker
    // and Birds change places in set 0, while Zed stays before Able in set 1.
    EXPECT_EQ(Files(0), (Names{"Birds.zip", "Walker.zip"}));
    EXPECT_EQ(Actors(0), (Names{"gmActorLightGrunt", "gmActorSarge"}));
    EXPECT_EQ(Files(1), (Names{"Zed.zip", "Able.zip"}));
    EXPECT_EQ(Actors(1), (Names{"gmActorSarge"}));
  }
}

TEST_F(AnimLevelData, TheBinaryFileComesFirst) {
  // The two files hold different names, so the list that comes back tells which of them was read.
  m_root.Write(std::string(kDirectory) + "AnimConfig.gtxt", Version3({"Text.zip"}, {}, {}, {}));
  Load("AnimConfig.gbin", tl::ConvertAnimConfig(Version3({"Binary.zip"}, {}, {}, {}), true));
  EXPECT_EQ(Files(0), (Names{"Binary.zip"}));
}

// Versions 0 to 2 give both sets the same names; only set 0 is sorted. Version 0's numbers and version 2's
// further lists are read and dropped.
TEST_F(AnimLevelData, OldVersionsGiveBothSetsTheSameNames) {
  for (unsigned version = 0; version <= 2; ++version) {
    SCOPED_TRACE(version);
    Load("AnimConfig.gtxt", OldVersion(version, {"b.zip", "a.zip"}, {"gmActorSarge", "gmActorJetSniper"}));
    EXPECT_EQ(Files(0), (Names{"a.zip", "b.zip"}));
    EXPECT_EQ(Files(1), (Names{"b.zip", "a.zip"}));
    EXPECT_EQ(Actors(0), (Names{"gmActorJetSniper", "gmActorSarge"}));
    EXPECT_EQ(Actors(1), (Names{"gmActorSarge", "gmActorJetSniper"}));
  }
}

TEST_F(AnimLevelData, OnceTheEpisodeIsCompletedTheGettersUseSetOne) {
  Load("AnimConfig.gtxt", Version3({"Early.zip"}, {"gmActorSarge"}, {"Late.zip"}, {"gmActorJetSniper"}));
  // The current episode is 2, so completing episode 1 must leave set 0 in use.
  gmMetaGame::GetEpisodeData()->SetEpisode(2);
  gmMetaGame::GetProgressData()->SetEpisodeCompleted(1);
  EXPECT_EQ(gmAnimLevelData::GetFileNameList(), (Names{"Early.zip"}));
  EXPECT_TRUE(gmAnimLevelData::IsActorNeeded("gmActorSarge"));
  EXPECT_FALSE(gmAnimLevelData::IsActorNeeded("gmActorJetSniper"));
  // Nothing is loaded again here: the set is chosen when a getter is called, so progress made
  // after the load takes effect at once.
  gmMetaGame::GetProgressData()->SetEpisodeCompleted(2);
  EXPECT_EQ(gmAnimLevelData::GetFileNameList(), (Names{"Late.zip"}));
  EXPECT_EQ(gmAnimLevelData::GetActorNameList(), (Names{"gmActorJetSniper"}));
  EXPECT_FALSE(gmAnimLevelData::IsActorNeeded("gmActorSarge"));
  EXPECT_TRUE(gmAnimLevelData::IsActorNeeded("gmActorJetSniper"));
}

TEST_F(AnimLevelData, ActorNamesMatchWithoutRegardToCase) {
  Load("AnimConfig.gtxt", Version3({}, {"gmActorSarge"}, {}, {}));
  EXPECT_TRUE(gmAnimLevelData::IsActorNeeded("GMACTORSARGE"));
  EXPECT_TRUE(gmAnimLevelData::IsActorNeeded("gmactorsarge"));
  // One letter short and one letter long, to rule out a match on a shared beginning in either
  // direction.
  EXPECT_FALSE(gmAnimLevelData::IsActorNeeded("gmActorSarg"));
  EXPECT_FALSE(gmAnimLevelData::IsActorNeeded("gmActorSargeX"));
}

TEST_F(AnimLevelData, TheWrittenTextReadsBackToTheSameLists) {
  // Starts from an old file, so the converter has to bring version 2 into the form it writes
  // itself.
  const std::string text = tl::ConvertAnimConfig(OldVersion(2, {"x.zip"}, {"gmActorSarge"}), false);
  // rfind with position 0 can match at the start alone, which makes this a test of how the text
  // begins.
  EXPECT_EQ(text.rfind("~AnimConfig", 0), 0u) << text;
  // Converting the converter's own output must change nothing, or each pass through the tool would
  // alter the file.
  EXPECT_EQ(tl::ConvertAnimConfig(text, false), text);
  Load("AnimConfig.gtxt", text);
  EXPECT_EQ(Files(1), (Names{"x.zip"}));
  EXPECT_EQ(Actors(1), (Names{"gmActorSarge"}));
}

TEST_F(AnimLevelData, ShutdownClearsAndAStartupAfterItIsEmpty) {
  Load("AnimConfig.gtxt", Version3({"a.zip"}, {"gmActorSarge"}, {}, {}));
  gmAnimLevelData::Shutdown();
  EXPECT_FALSE(gmAnimLevelData::IsStarted());
  // Started again also for TearDown, which shuts the class down once more.
  gmAnimLevelData::Startup();
  EXPECT_TRUE(gmAnimLevelData::GetFileNameList().empty());
  EXPECT_FALSE(gmAnimLevelData::IsActorNeeded("gmActorSarge"));
}

using AnimLevelDataDeathTest = AnimLevelData;

TEST_F(AnimLevelDataDeathTest, AMissingFileABrokenOneOrAVersionAbove3IsFatal) {
  // EXPECT_EXIT runs the load in a child process, so a fatal exit leaves this one able to go on.
  // This check stands first because it needs the directory without either file.
  EXPECT_EXIT(gmAnimLevelData::Load(kDirectory), ::testing::ExitedWithCode(1),
              "no \"Levels/Test/AnimConfig.gbin\" or \"Levels/Test/AnimConfig.gtxt\"");
  const struct {
    const char* what;
    std::string bytes;
    const char* line;
  } cases[] = {
      {"version 4", "~AnimConfig\n{\n4\n}\n", "\"AnimConfig\" version above 3"},
      {"no version", "~AnimConfig\n{\n}\n", "\"Levels/Test/AnimConfig\" could not be read"},
      {"a missing list set", "~AnimConfig\n{\n3\n~Level_Not_Complete\n{\n~ZipNames\n{\n}\n~ActorPool\n{\n}\n}\n}\n",
       "\"Levels/Test/AnimConfig\" could not be read"},
      {"no lists at all", "just words\n", "\"Levels/Test/AnimConfig\" could not be read"},
      {"an unclosed list", "~Common\n{\na.zip\n", "\"Levels/Test/AnimConfig\" could not be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same text file, and no binary one exists yet that could be read
    // before it.
    m_root.Write(std::string(kDirectory) + "AnimConfig.gtxt", c.bytes);
    EXPECT_EXIT(gmAnimLevelData::Load(kDirectory), ::testing::ExitedWithCode(1), c.line);
  }
  // The binary form: the writer's version raised to 99 after the conversion.
  std::string binary = tl::ConvertAnimConfig(Version3({}, {}, {}, {}), true);
  const std::string::size_type at = binary.find("AnimConfig");
  ASSERT_NE(at, std::string::npos);
  // The search starts at the block's name, so a byte of value 3 further ahead in the file is not
  // taken for the version.
  const std::string::size_type version = binary.find('\x03', at);
  ASSERT_NE(version, std::string::npos);
  binary[version] = 99;
  // The unclosed text of the last case is still on disc. The expected message about the version
  // therefore also shows that the binary file was the one read.
  m_root.Write(std::string(kDirectory) + "AnimConfig.gbin", binary);
  EXPECT_EXIT(gmAnimLevelData::Load(kDirectory), ::testing::ExitedWithCode(1), "\"AnimConfig\" version above 3");
}

}  // namespace
