/*
 * Exercises the game configuration, which loads one object from a dictionary file, text or binary,
 * and serves its entries through typed getters by index. A typical case writes generated
 * dictionary text into a temporary data root, starts the configuration from it, turns labels into
 * indices and compares the getters' results with the fixture's sample. The dictionary manager has
 * to run before the configuration starts, because the file is loaded as a dictionary. Wrong files
 * and wrong reads end the process with code 1, so those cases run in a child process and leave the
 * test's own state as it was.
 */
#include "game/flow/UT_GameConfig.h"

#include "files/data/DB_DictionaryManager.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Startup takes this name with its leading slash, while the data root's Write takes the same path
// without one.
const char kConfigFile[] = "/configs/0_defs.tmd";

// The fixture starts the dictionary manager alone; a test starts the configuration itself, since
// the file it starts from is what varies.
class GameConfig : public ::testing::Test {
 protected:
  void SetUp() override { dbDictionaryManager::Startup(true); }
  void TearDown() override {
    // Some tests end with the configuration already shut down, hence the check. The order here is
    // the reverse of start-up.
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    dbDictionaryManager::Shutdown();
  }

  // Writes the configuration in the form the file name's extension gives and starts from it.
  void StartWith(const std::string& name, const ts::GameConfigChanges& changes = {}) {
    // The size test comes first so that size() - 4 cannot wrap round on a short name.
    // "/configs/0_defs.bmd" is written in binary and "/configs/tests.tmd" as text.
    const bool binary = name.size() > 4 && name.compare(name.size() - 4, 4, ".bmd") == 0;
    // Dropping the first character turns "/configs/tests.tmd" into "configs/tests.tmd", so a name
    // must start with its slash; without one its first letter would be lost.
    m_root.Write(name.substr(1), ts::GameConfigDictionary(binary, changes));
    utGameConfig::Startup(name.c_str());
  }

  // As a member it outlives TearDown, so the root is still there while both managers shut down.
  tsTempDataRoot m_root;
};

std::string SampleFile(const std::string& name) {
  // Without the variable the path is taken from the working directory. A file that does not open
  // gives an empty string and no error, so it is the caller's comparison that fails.
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  std::ifstream in(std::string(source ? source : ".") + "/data/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every entry of the sample, read by its label with its own type's getter, as the fixture has it.
void ExpectTheSampleValues() {
  for (const ts::GameConfigEntry& entry : ts::SampleGameConfig()) {
    SCOPED_TRACE(entry.label);
    // The index is looked up afresh from the label, which keeps this check usable when a test adds
    // entries that shift the others.
    const int index = utGameConfig::GetIndexForLabel(entry.label.c_str());
    // A failed ASSERT leaves this helper but not the test that called it; the remaining entries
    // then go unread.
    ASSERT_GE(index, 0);
    if (entry.type == "Bool") {
      EXPECT_EQ(utGameConfig::GetBoolean(index), entry.value == "true");
    } else if (entry.type == "Integer") {
      // The fixture keeps its values as text, so a number is parsed here before it is compared.
      EXPECT_EQ(utGameConfig::GetInteger(index), std::stoi(entry.value));
    } else if (entry.type == "Float") {
      EXPECT_EQ(utGameConfig::GetFloat(index), std::stof(entry.value));
    } else if (entry.type == "Enum") {
      EXPECT_EQ(utGameConfig::GetEnum(index), ts::detail::EnumNumber(entry));
    } else {
      // Whatever is not one of the four types above is compared as a string, so a further type in
      // the sample would need its own branch.
      EXPECT_EQ(utGameConfig::GetString(index), entry.value.c_str());
    }
  }
}

// The sample file is first tied to the fixture by comparing text, and then loaded, so the two
// cannot drift apart unnoticed.
TEST_F(GameConfig, TheSampleDiscsFileHoldsTheFortyNineEntries) {
  const std::string sample = SampleFile("configs/0_defs.tmd");
  // The disc's configuration is the tests' one but for the intro and the front end, which it runs before the game.
  ts::GameConfigChanges disc;
  // The comment line is part of the compared text, so it has to be set along with the two values.
  disc.comment = "// The game configuration: the intro, the front end, then the game, random seed 0, one player.";
  disc.values["runUIIntro"] = "true";
  disc.values["runUIPreGame"] = "true";
  // The whole text is compared, so a difference in spacing or in a comment fails as well as one in
  // a value.
  EXPECT_EQ(sample, ts::GameConfigDictionary(false, disc)) << "data/configs/0_defs.tmd is the fixture's text";
  m_root.Write("configs/0_defs.tmd", sample);
  utGameConfig::Startup(kConfigFile);
  EXPECT_EQ(utGameConfig::GetEntryCount(), 49);
  // The intro, the front end, then the game.
  EXPECT_TRUE(utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel("runUIIntro")));
  EXPECT_TRUE(utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel("runUIPreGame")));
  EXPECT_TRUE(utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel("runInGame")));
  EXPECT_EQ(utGameConfig::GetInteger(utGameConfig::GetIndexForLabel("randomSeed")), 0);
  EXPECT_EQ(utGameConfig::GetInteger(utGameConfig::GetIndexForLabel("numPlayers")), 1);
  EXPECT_TRUE(utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel("warpGateTransition")));
  // A second Startup without this shutdown would be fatal.
  utGameConfig::Shutdown();
  // The tests' own (a file of its own name): every value as the fixture has it, only the game running.
  StartWith("/configs/tests.tmd");
  ExpectTheSampleValues();
  // The disc's file had true here, so a value left over from the first start would show.
  EXPECT_FALSE(utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel("runUIIntro")));
}

// The extension makes StartWith write the binary form; the same count and the same values must
// come out of it.
TEST_F(GameConfig, TheBinaryFormReadsAsTheText) {
  StartWith("/configs/0_defs.bmd");
  EXPECT_EQ(utGameConfig::GetEntryCount(), 49);
  ExpectTheSampleValues();
}

// A label that is not found gives -1, and the getters take -1 as "no entry", returning false, zero
// or an empty string. Other indices outside the range are fatal, as a later test shows with 49 and
// -2.
TEST_F(GameConfig, LabelsMatchExactlyAndAMissingOneReadsEmptyWithOneDebugLine) {
  ts::GameConfigChanges changes;
  // Two of the 49 entries go, leaving 47; "numPlayers" then serves below as a label that is
  // correctly spelt but absent.
  changes.removed = {"levelDirectory", "numPlayers"};
  StartWith(kConfigFile, changes);
  EXPECT_EQ(utGameConfig::GetEntryCount(), 47);
  // Two differ in case, one has a trailing space, one was removed and one is empty.
  for (const char* label : {"RunUIIntro", "runuiintro", "runUIIntro ", "numPlayers", ""}) {
    SCOPED_TRACE(label);
    ::testing::internal::CaptureStderr();
    const int index = utGameConfig::GetIndexForLabel(label);
    const std::string debug = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(index, -1);
    // The closing quote is part of the searched text, so the trailing space of "runUIIntro " has
    // to appear in the message too.
    EXPECT_NE(debug.find(std::string("no entry \"") + label + "\""), std::string::npos) << debug;
    // When the first newline is also the last character there is exactly one line. Empty output
    // would pass this as well, since npos equals 0 - 1, so it is the search above that requires a
    // line to exist.
    EXPECT_EQ(debug.find('\n'), debug.size() - 1) << "one line: " << debug;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(utGameConfig::GetBoolean(index));
    EXPECT_EQ(utGameConfig::GetInteger(index), 0);
    EXPECT_EQ(utGameConfig::GetEnum(index), 0);
    EXPECT_EQ(utGameConfig::GetFloat(index), 0.0f);
    EXPECT_EQ(utGameConfig::GetString(index), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the reads add no line";
  }
  EXPECT_GE(utGameConfig::GetIndexForLabel("runUIIntro"), 0);
}

TEST_F(GameConfig, AnEntrysIndexIsItsPlaceInTheObjectsOrderNotTheFiles) {
  ts::GameConfigChanges changes;
  changes.added = {{"Integer", "aaaFirst", "7", ""}, {"String", "zzzLast", "end", ""}};
  StartWith(kConfigFile, changes);
  // 49 entries and 2 more make 51, so the indices run from 0 to 50.
  EXPECT_EQ(utGameConfig::GetEntryCount(), 51);
  EXPECT_EQ(utGameConfig::GetIndexForLabel("aaaFirst"), 0) << "written last, first in label order";
  EXPECT_EQ(utGameConfig::GetIndexForLabel("zzzLast"), 50);
  // Reading by the bare numbers shows that the index itself follows label order, apart from what
  // the lookup returns.
  EXPECT_EQ(utGameConfig::GetInteger(0), 7);
  EXPECT_EQ(utGameConfig::GetString(50), "end");
  ExpectTheSampleValues();
}

TEST_F(GameConfig, TheObjectsTypeNameMatchesWithoutRegardToCase) {
  for (const char* typeName : {"gameconfig", "GAMECONFIG", "gAmEcOnFiG"}) {
    SCOPED_TRACE(typeName);
    ts::GameConfigChanges changes;
    changes.typeName = typeName;
    StartWith(kConfigFile, changes);
    EXPECT_EQ(utGameConfig::GetEntryCount(), 49);
    // The shutdown is inside the loop because the next spelling has to start the configuration
    // again.
    utGameConfig::Shutdown();
    EXPECT_FALSE(utGameConfig::IsStarted());
    // The list is checked after the unused dictionaries are flushed, so one left in it would be
    // one that something still holds.
    dbDictionaryManager::FlushUnusedDictionaries(false);
    EXPECT_TRUE(dbDictionaryManager::GetDictionaries().empty()) << "the shutdown releases the dictionary";
  }
}

// The systems object shuts the dictionary manager down before the shell shuts the configuration down.
TEST_F(GameConfig, TheConfigurationShutsDownAfterTheDictionaryManager) {
  StartWith(kConfigFile);
  const int seed = utGameConfig::GetIndexForLabel("randomSeed");
  dbDictionaryManager::Shutdown();
  // The index was taken before the manager went down and still reads afterwards.
  EXPECT_EQ(utGameConfig::GetInteger(seed), 0) << "the configuration's own copy";
  utGameConfig::Shutdown();
  EXPECT_FALSE(utGameConfig::IsStarted());
  // The second start has a file to load and so needs the manager running again, and TearDown then
  // has one to shut down.
  dbDictionaryManager::Startup(true);
  StartWith(kConfigFile);
  EXPECT_EQ(utGameConfig::GetEntryCount(), 49);
}

TEST_F(GameConfig, ReadingAnEntryAsAnotherTypeIsFatalNamingLabelAndTypes) {
  StartWith(kConfigFile);
  const int intro = utGameConfig::GetIndexForLabel("runUIIntro");
  const int seed = utGameConfig::GetIndexForLabel("randomSeed");
  const int mode = utGameConfig::GetIndexForLabel("soundMode");
  const int volume = utGameConfig::GetIndexForLabel("soundVolumeMusic");
  const int folder = utGameConfig::GetIndexForLabel("levelDirectory");
  EXPECT_EXIT(utGameConfig::GetInteger(intro), ::testing::ExitedWithCode(1),
              "\"runUIIntro\" is a boolean, read as an integer");
  EXPECT_EXIT(utGameConfig::GetEnum(seed), ::testing::ExitedWithCode(1),
              "\"randomSeed\" is an integer, read as an enumeration");
  EXPECT_EXIT(utGameConfig::GetInteger(mode), ::testing::ExitedWithCode(1),
              "\"soundMode\" is an enumeration, read as an integer");
  EXPECT_EXIT(utGameConfig::GetBoolean(volume), ::testing::ExitedWithCode(1),
              "\"soundVolumeMusic\" is a float, read as a boolean");
  EXPECT_EXIT(utGameConfig::GetFloat(folder), ::testing::ExitedWithCode(1),
              "\"levelDirectory\" is a string, read as a float");
  // Valid indices are 0 to 48, so 49 is the first one past the end.
  EXPECT_EXIT(utGameConfig::GetBoolean(49), ::testing::ExitedWithCode(1),
              "entry 49 read as a boolean: the "
              "configuration has 49 entries");
  // Unlike -1, which a failed lookup returns, -2 is not taken as a missing entry.
  EXPECT_EXIT(utGameConfig::GetString(-2), ::testing::ExitedWithCode(1), "entry -2 read as a string");
}

TEST_F(GameConfig, TheProgramDoesNotStartWithoutItsConfiguration) {
  // Empty content means that the file is to be absent; the last field is the text looked for in
  // the error output.
  struct BadFile {
    const char* name;
    std::string content;
    const char* line;
  };
  ts::GameConfigChanges two;
  two.secondObject = true;
  ts::GameConfigChanges otherType;
  // This name begins with "GameConfig", so a match on the beginning alone would wrongly accept it.
  otherType.typeName = "GameConfiguration";
  ts::DataWriter empty(false);
  empty.Version(3523).Includes({});
  // An empty dictionary still loads, so this case gets as far as the object count, which "hello"
  // does not.
  empty.Begin("Dictionary").End();
  const BadFile cases[] = {
      {"no file", "", "\"/configs/0_defs.tmd\" does not load as a dictionary"},
      {"not a dictionary", "hello\n", "\"/configs/0_defs.tmd\" does not load as a dictionary"},
      {"no object", empty.Bytes(), "holds 0 objects, not one"},
      {"two objects", ts::GameConfigDictionary(false, two), "holds 2 objects, not one"},
      {"another type", ts::GameConfigDictionary(false, otherType),
       "holds an object of type \"GameConfiguration\", not \"GameConfig\""},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.content.empty()) {
      std::remove((m_root.Folder() + "/configs/0_defs.tmd").c_str());
    } else {
      m_root.Write("configs/0_defs.tmd", c.content);
    }
    // Startup runs in the child process, so here the configuration stays unstarted and the next
    // case can try its own file.
    EXPECT_EXIT(utGameConfig::Startup(kConfigFile), ::testing::ExitedWithCode(1), c.line);
  }
  // A good file under the same name starts normally after the bad ones, and that running
  // configuration is what makes the second Startup fatal.
  m_root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false));
  utGameConfig::Startup(kConfigFile);
  EXPECT_EXIT(utGameConfig::Startup(kConfigFile), ::testing::ExitedWithCode(1), "started already");
}

}  // namespace
