// Every text key the sample disc's screens and panels show is in each of the five string tables: the keys the UI
// data names, the keys the front end's code writes out and the key tables its panels hold, and the keys built from
// the meta game's records (episode names and descriptions, warp gate names, companion robot names and
// descriptions). A key a table lacks would show on screen as the raw key. The texts that are formatted carry the
// conversions their arguments fill. Every help line names its buttons by their glyphs, and each glyph is the
// button the controller configurations bind to the command the line says it does.
#include "files/ST_StringTable.h"
#include "files/ST_StringTableString.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/ui/ingame/GM_HQMessageBrief.h"
#include "game/ui/items/GM_ItemExtraInfoGizmite.h"
#include "game/ui/items/GM_ItemExtraInfoLevel.h"
#include "game/ui/screens/GM_RingScreenControls.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/screens/GM_ScreenPrGRingCharacterSelect.h"
#include "game/ui/screens/GM_ScreenPrGRingGizmiteButtonSelect.h"
#include "game/ui/screens/GM_ScreenPrGWarpGate.h"
#include "game/ui/frontend/GM_UISystemBase.h"
#include "game/ui/framework/FE_System.h"
#include "game/ui/system/GM_TextFormat.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kKeyTableLanguages[] = {"English", "French", "German", "Italian", "Spanish"};

std::filesystem::path KeyTableCheckoutRoot() {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  const std::string here = __FILE__;
  return source != nullptr ? std::string(source) : here.substr(0, here.rfind("/tests/"));
}

std::string KeyTableReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every complete key ("KEY_" and letters, digits and underscores, not ending in one: a prefix that code completes
// ends in "_") quoted in the files below `folder` whose extension is one of `extensions`, with the file it is in.
std::map<std::string, std::string> KeysQuotedIn(const std::string& folder, const std::set<std::string>& extensions) {
  static const std::regex quoted("\"(KEY_[A-Za-z0-9_]*[A-Za-z0-9])\"");
  std::map<std::string, std::string> keys;
  const std::filesystem::path root = KeyTableCheckoutRoot();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
    if (!entry.is_regular_file() || extensions.count(entry.path().extension().string()) == 0) continue;
    const std::string text = KeyTableReadFile(entry.path());
    for (auto at = std::sregex_iterator(text.begin(), text.end(), quoted); at != std::sregex_iterator(); ++at) {
      keys.emplace((*at)[1].str(), std::filesystem::relative(entry.path(), root).string());
    }
  }
  return keys;
}

class StringTableKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(root);
    for (const char* language : kKeyTableLanguages) {
      const std::string name = std::string("Strings/") + language + ".txt";
      root.Write(name, ts::SampleDataFile(name));
      auto table = std::make_unique<parlix::stringtable::StringTable>();
      ASSERT_TRUE(table->SerialiseFromFilename(name.c_str())) << name;
      tables[language] = std::move(table);
    }
  }
  void TearDown() override {
    parlix::stringtable::SetDefaultStringTable(parlix::stringtable::Default_StringTable);
    dbDictionaryManager::Shutdown();
  }

  // Fails naming each table and key that is missing; `where` says who uses the key.
  void ExpectInEveryTable(const std::string& key, const std::string& where) {
    for (const auto& [language, table] : tables) {
      EXPECT_NE(table->Find(qorString(key.c_str())), nullptr)
          << "Strings/" << language << ".txt lacks " << key << " (used by " << where << ")";
    }
  }

  tsTempDataRoot root;
  std::map<std::string, std::unique_ptr<parlix::stringtable::StringTable>> tables;
};

TEST_F(StringTableKeys, EveryKeyTheUIDataNamesIsInEveryTable) {
  const auto keys = KeysQuotedIn("data/userinterface", {".tdb", ".tui"});
  EXPECT_GT(keys.size(), 10u) << "the UI data's help lines and labels were found";
  for (const auto& [key, file] : keys) ExpectInEveryTable(key, file);
}

TEST_F(StringTableKeys, EveryKeyTheFrontEndsCodeWritesIsInEveryTable) {
  const auto keys = KeysQuotedIn("game/ui", {".cpp", ".h"});
  EXPECT_GT(keys.size(), 100u);
  for (const auto& [key, file] : keys) ExpectInEveryTable(key, file);
}

TEST_F(StringTableKeys, EveryKeyOfThePanelsAndScreensKeyTablesIsInEveryTable) {
  std::vector<std::string> keys;
  for (const char* key : gmItemExtraInfoLevel::c_TerrainKeys) keys.push_back(key);
  for (const char* key : gmItemExtraInfoLevel::c_ClimateKeys) keys.push_back(key);
  for (const char* key : gmItemExtraInfoLevel::c_CloneKeys) keys.push_back(key);
  for (const char* key : gmItemExtraInfoLevel::c_ConKeys) keys.push_back(key);
  keys.push_back(gmItemExtraInfoLevel::c_SituKey);
  for (const std::string& key : gmItemExtraInfoLevel::c_SituDescKeysPreBoss) keys.push_back(key);
  for (const std::string& key : gmItemExtraInfoLevel::c_SituDescKeysPostBoss) keys.push_back(key);
  for (const char* key : gmItemExtraInfoGizmite::c_labelKeys) keys.push_back(key);
  for (const char* key : gmScreenPrGRingCharacterSelect::c_theCharacterNameKeys) keys.push_back(key);
  for (const std::string& key : keys) ExpectInEveryTable(key, "a key table of the front end");
}

// The keys the screens build from the meta game's records: each episode's name and description, the names of
// its warp gates, and each companion robot's name and descriptions.
TEST_F(StringTableKeys, EveryKeyBuiltFromTheMetaGamesRecordsIsInEveryTable) {
  gmMetaGame::Startup();
  const gmMetaGameStaticData* statics = gmMetaGame::GetStaticData();
  ASSERT_NE(statics, nullptr);
  int episodes = 0;
  for (int episode = 0; episode < 8; ++episode) {
    const gmMetaGameEpisodeStaticData* record = statics->GetEpisodeStaticData(episode);
    if (record == nullptr || record->GetNameKey().empty()) continue;
    ++episodes;
    const std::string name = record->GetNameKey().c_str();
    const std::string where = "episode " + std::to_string(episode);
    ExpectInEveryTable("KEY_EP_" + name, where);
    ExpectInEveryTable("KEY_EP_" + name + "_DESC", where);
    for (int gate = 0; gate < record->m_warpGates && gate < 16; ++gate) {
      ExpectInEveryTable("KEY_" + name + theWarpGateKeyName[gate], where + "'s warp gate " + std::to_string(gate));
    }
  }
  EXPECT_EQ(episodes, 3) << "the sample's episodes 0, 2 and 7";
  int robots = 0;
  for (int bit = 0; bit < gmMetaGameStaticData::c_gizmiteCount; ++bit) {
    const gmMetaGameGizmiteStaticData* record = statics->GetGizmiteStaticData(std::uint64_t{1} << bit);
    if (record == nullptr || record->GetNameKey().empty()) continue;
    ++robots;
    const std::string name = record->GetNameKey().c_str();
    for (const char* prefix :
         {"KEY_GIZMITE_NAME_", "KEY_GIZMITE_DESC_", "KEY_GIZMITE_DESC_LONG_", "KEY_GIZMITE_DESC_LONG2_"}) {
      ExpectInEveryTable(prefix + name, "companion robot " + name);
    }
  }
  EXPECT_GT(robots, 2);
  gmMetaGame::Shutdown();
}

// What the player reads on the level ring's mission report and on the companion robot panel, in every language,
// for every episode (before and after its boss) and every companion robot of the sample: no text shows a raw key.
TEST_F(StringTableKeys, TheMissionReportAndTheRobotPanelShowNoRawKeyInAnyLanguage) {
  gmMetaGame::Startup();
  const gmMetaGameStaticData* statics = gmMetaGame::GetStaticData();
  ASSERT_NE(statics, nullptr);
  feSystem system{nullptr, nullptr};
  auto* screen = new gmScreen;
  system.AddScreen("LevelSelectRing", screen);
  auto* report = new gmItemExtraInfoLevel;
  report->Initialise(screen, screen->AddItem("ExtraInfo", report));
  auto* robot = new gmItemExtraInfoGizmite;
  robot->Initialise(screen, screen->AddItem("ExtraInfo2", robot));
  report->LoadResources();
  robot->LoadResources();
  const auto expectNoKey = [](const std::string& shown, const std::string& where) {
    EXPECT_EQ(shown.find("KEY_"), std::string::npos) << where << " shows \"" << shown << "\"";
    EXPECT_FALSE(shown.empty()) << where << " shows nothing";
  };
  int reports = 0;
  int robots = 0;
  for (bool completed : {false, true}) {
    for (int episode = 0; completed && episode < gmItemExtraInfoLevel::c_namedEpisodes; ++episode) {
      gmMetaGame::GetProgressData()->SetEpisodeCompleted(episode);
    }
    for (const auto& [language, table] : tables) {
      parlix::stringtable::SetDefaultStringTable(*table);
      for (int episode = 0; episode < gmItemExtraInfoLevel::c_namedEpisodes; ++episode) {
        const gmMetaGameEpisodeStaticData* record = statics->GetEpisodeStaticData(episode);
        if (record == nullptr || record->GetNameKey().empty()) continue;
        report->SetInfoLevel(episode);
        ++reports;
        const std::string where =
            language + " episode " + std::to_string(episode) + (completed ? " after its boss" : " before its boss");
        expectNoKey(report->GetTitle(), where + ": the title");
        expectNoKey(report->GetDescription(), where + ": the description");
        expectNoKey(report->GetSituationLabel(), where + ": the situation label");
        expectNoKey(report->GetSituationDescription(), where + ": the situation");
        for (int line = 0; line < 8; ++line) expectNoKey(report->GetLine(line), where + ": line " + std::to_string(line));
      }
      for (int bit = 0; !completed && bit < gmMetaGameStaticData::c_gizmiteCount; ++bit) {
        const gmMetaGameGizmiteStaticData* record = statics->GetGizmiteStaticData(std::uint64_t{1} << bit);
        if (record == nullptr || record->GetNameKey().empty()) continue;
        robot->SetInfo(record->GetNameKey().c_str(), record->m_icon, record->m_team, true, std::uint64_t{1} << bit);
        ++robots;
        const std::string where = language + " robot " + record->GetNameKey().c_str();
        expectNoKey(robot->GetTitle(), where + ": the name");
        expectNoKey(robot->GetDescription(), where + ": the description");
        for (int row = 0; row < gmItemExtraInfoGizmite::c_rowCount; ++row) {
          expectNoKey(robot->GetLabel(row), where + ": row " + std::to_string(row));
          expectNoKey(robot->GetValue(row), where + ": value " + std::to_string(row));
        }
      }
    }
  }
  EXPECT_EQ(reports, 5 * 3 * 2) << "five languages, the sample's three episodes, before and after";
  EXPECT_GT(robots, 5 * 2);
  report->UnloadResources();
  robot->UnloadResources();
  system.DeleteAllScreens();
  gmMetaGame::Shutdown();
}

// A formatted text whose conversions do not match what the code passes is shown as it stands, conversions and all:
// each table's text must take exactly the arguments given.
TEST_F(StringTableKeys, FormattedTextsTakeTheArgumentsTheScreensPass) {
  struct Formatted {
    const char* key;
    std::vector<gmTextFormat::Argument> arguments;
    std::vector<std::string> shown;
  };
  const std::vector<Formatted> cases = {
      {"KEY_MI_TERRAIN", {"@@"}, {"@@"}},
      {"KEY_MI_CLIMATE", {"@@"}, {"@@"}},
      {"KEY_MI_SHADLINGACT", {"@@"}, {"@@"}},
      {"KEY_MI_UMBRANTPRE", {"@@"}, {"@@"}},
      {"KEY_MI_SITUATION", {"@@"}, {"@@"}},
      {"KEY_MI_GIZMITESRES", {71, 83}, {"71", "83"}},
      {"KEY_MI_LORECHIPSFOUND", {71, 83}, {"71", "83"}},
      {"KEY_MI_SITUATION_PREBOSS_Ferronis", {71}, {"71"}},
      {"KEY_FRX_POWER_STATUS", {71, 83}, {"71", "83"}},
      {"KEY_CONTROLLER_MISSING", {7}, {"7"}},
  };
  for (const auto& [language, table] : tables) {
    for (const Formatted& c : cases) {
      const parlix::stringtable::StringTable_String text(qorString(c.key), *table);
      std::string shown;
      switch (c.arguments.size()) {
        case 1: shown = gmTextFormat::Format(c.key, text.c_str(), {c.arguments[0]}); break;
        default: shown = gmTextFormat::Format(c.key, text.c_str(), {c.arguments[0], c.arguments[1]}); break;
      }
      for (const std::string& part : c.shown) {
        EXPECT_NE(shown.find(part), std::string::npos) << language << ".txt: " << c.key << " shows \"" << shown << "\"";
      }
    }
  }
}

// What each help line says its buttons do: the commands it names, by the glyph of the button bound to each. A help
// line the table does not list fails the test, so that a new one is checked too.
struct HelpLineCommands {
  const char* key;
  std::vector<int> commands;
};

TEST_F(StringTableKeys, EveryHelpLineShowsTheGlyphOfTheButtonBoundToEachCommandItNames) {
  const int select = gmUISystemBase::c_commandSelect;
  const int cancel = gmUISystemBase::c_commandCancel;
  const int clear = gmScreenPrGRingGizmiteButtonSelect::c_commandClear;
  const int info = gmRingScreenControls::c_commandInfo;
  const std::vector<HelpLineCommands> lines = {
      {"KEY_HELPTEXT_MAINMENU_EXIT", {}},
      {"KEY_HELPTEXT_MAINMENU_OPTIONS", {}},
      {"KEY_HELPTEXT_MAINMENU_MISSIONS", {}},
      {"KEY_HELPTEXT_MAINMENU_GIZMITES", {}},
      {"KEY_HELPTEXT_MAINMENU_HELIANTS", {}},
      {"KEY_HELPTEXT_HELIANTSELECT", {select}},
      {"KEY_HELPTEXT_HELIANTSELECT_DISABLED", {}},
      {"KEY_HELPTEXT_HELIANTSELECT2", {info}},
      {"KEY_HELPTEXT_EXTRAINFO", {info, cancel}},
      {"KEY_HELPTEXT_OPTIONS", {}},
      {"KEY_HELPTEXT_AUDIO", {}},
      {"KEY_HELPTEXT_EXIT", {}},
      {"KEY_HELPTEXT_CONTROLLEROPTIONS", {}},
      {"KEY_HELPTEXT_AVSETUP", {select}},
      {"KEY_HELPTEXT_CONTROLLERCONFIG", {cancel}},
      {"KEY_HELPTEXT_AVSETUP2", {}},
      {"KEY_HELPTEXT_AVSETUP_SP", {select}},
      {"KEY_HELPTEXT_AVSETUP_SP_ACTIVE2", {}},
      {"KEY_HELPTEXT_INGAMEPAUSE", {select}},
      {"KEY_HELPTEXT_INGAMEYINVERT", {}},
      {"KEY_HELPTEXT_MISSIONSELECT", {select, info}},
      {"KEY_HELPTEXT_GIZMITEBUTTON", {}},
      {"KEY_HELPTEXT_GIZMITEBUTTON2", {select, clear, cancel}},
      {"KEY_HELPTEXT_GIZMITESETUP", {select}},
      {"KEY_STARTMENU_MESSAGE", {select}},
  };
  // Every help line the screens show is in the list.
  std::set<std::string> listed;
  for (const HelpLineCommands& line : lines) listed.insert(line.key);
  auto used = KeysQuotedIn("game/ui", {".cpp", ".h"});
  used.merge(KeysQuotedIn("data/userinterface", {".tdb", ".tui"}));
  for (const auto& [key, file] : used) {
    if (key.rfind("KEY_HELPTEXT_", 0) == 0) EXPECT_EQ(listed.count(key), 1u) << key << " of " << file << " is not listed";
  }

  // The button glyphs of the help lines' font and the words a translation might use for a button instead.
  const auto isGlyph = [](unsigned char c) { return c >= 0x7B && c <= 0x85; };
  const std::set<std::string> buttonWords = {"x",       "cross", "circle",  "triangle", "square",   "tri",
                                             "croix",   "rond",  "carre",   "kreuz",    "kreis",    "dreieck",
                                             "quadrat", "cruz",  "circulo", "triangulo", "cuadrado", "croce",
                                             "cerchio", "triangolo", "quadrato"};
  gmInputConfigUtil::InitConfigMaps();
  for (const auto& [language, table] : tables) {
    for (const HelpLineCommands& line : lines) {
      SCOPED_TRACE(language + ".txt: " + line.key);
      const parlix::stringtable::StringTable_String shown(qorString(line.key), *table);
      const std::string text = shown.c_str();
      std::set<unsigned char> glyphs;
      std::string word;
      for (const char c : text + " ") {
        if (isGlyph(static_cast<unsigned char>(c))) glyphs.insert(static_cast<unsigned char>(c));
        if (std::isalpha(static_cast<unsigned char>(c))) {
          word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
          EXPECT_EQ(buttonWords.count(word), 0u) << "\"" << text << "\" names a button by the word \"" << word << "\"";
          word.clear();
        }
      }
      // In each of the four controller configurations, the glyphs are exactly those of the commands' buttons.
      for (int config = gmInputConfig_A; config <= gmInputConfig_D; ++config) {
        std::set<unsigned char> expected;
        for (int command : line.commands) {
          const int part = g_inputConfig[c_gmInputConfigCommands * config + command];
          const char glyph = gmHQMessageBrief::GlyphOfButton(part);
          ASSERT_NE(glyph, 0) << "command " << command << " has a button with a glyph";
          expected.insert(static_cast<unsigned char>(glyph));
        }
        EXPECT_EQ(glyphs, expected) << "\"" << text << "\" in configuration " << config;
      }
    }
  }
}

}  // namespace
