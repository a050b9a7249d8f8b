// The game's UI system: which form of a UI data path loads, included files, and the pad's navigation
// inputs with key repeat on a scripted pad and an injected clock.
#include "game/ui/frontend/GM_UISystemBase.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/support/QOR_PS2TimerInternal.h"
#include "game/ui/screens/GM_ScreenPrGControllerCheck.h"
#include "game/ui/screens/GM_ScreenPrGLegal.h"
#include "game/ui/framework/FE_System.h"
#include "platform/ee/EE_Clock_Testing.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/data/TL_DataBinaryWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads the sample's own common dictionary as raw bytes. ROBOTS_SOURCE_DIR must be set, since a
// std::string cannot be built from the null that getenv returns otherwise; a file that cannot be
// opened gives an empty string.
std::string SampleCommonDictionary() {
  std::ifstream in(std::string(std::getenv("ROBOTS_SOURCE_DIR")) + "/data/userinterface/UIData/00Common.tmd",
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const char* const kGameDictionary = R"(3523
~IncludedFiles
{
	"00Common.tmd"
}
~Dictionary
{
	~GMScreen
	{
		:Screen
	}
	~GMScreenBG
	{
		:GMScreen
	}
	~GMScreenPrGLegal
	{
		:GMScreenBG
	}
}
)";

// One legal screen named "FromDB".
const char* const kDatabase = R"(3507
~IncludedFiles
{
	"Game.tmd"
}
~FileDictionary
{
	~GMScreenPrGLegal
	{
		"m_Name"
	}
}
~Instances
{
	~GMScreenPrGLegal
	{
		ObjectId:       1
		NotDefault "FromDB"
	}
}
)";

// The serialised form of a system holding one controller-check screen of that name, with any text after.
std::string SerialisedScreen(const std::string& name, bool binary) {
  // The system is given pointers to both factories, so they are declared first and outlive it. The
  // class is registered before CreateScreenType asks for it by type.
  feFactory<feItem> items;
  feFactory<feScreen> screens;
  screens.Register<gmScreenPrGControllerCheck>();
  feSystem system(&items, &screens);
  system.AddScreen(name, system.CreateScreenType(gmScreenPrGControllerCheck::Type));
  return feTest::Write(system, binary);
}

// The data-object forms of "UI/Look": ".tdb", and ".bdb" (with the binary dictionaries) when asked.
void WriteDatabase(const tsTempDataRoot& root, bool tdb, bool bdb) {
  root.Write("UI/00Common.tmd", SampleCommonDictionary());
  root.Write("UI/Game.tmd", kGameDictionary);
  root.Write("UI/Look.tdb", kDatabase);
  if (bdb) {
    std::string bytes;
    std::string error;
    // The binary writers read the text files just written, by their paths under the data root, so
    // the text has to come first. A failed assertion returns from this helper alone, and the
    // calling test goes on.
    ASSERT_TRUE(tlDataBinary::WriteDictionary("UI/00Common.tmd", bytes, &error)) << error;
    root.Write("UI/00Common.bmd", bytes);
    ASSERT_TRUE(tlDataBinary::WriteDictionary("UI/Game.tmd", bytes, &error)) << error;
    root.Write("UI/Game.bmd", bytes);
    ASSERT_TRUE(tlDataBinary::WriteDatabase("UI/Look.tdb", bytes, &error)) << error;
    root.Write("UI/Look.bdb", bytes);
  }
  // The text database goes only now, because the binary one was made from it. The .tmd
  // dictionaries stay in each case.
  if (!tdb) std::remove((root.Folder() + "/UI/Look.tdb").c_str());
}

std::vector<std::string> ScreenNames(const gmUISystemBase& ui) {
  std::vector<std::string> names;
  for (const auto& entry : ui.GetSystem()->GetScreens()) names.push_back(entry.first);
  return names;
}

void Start(gmUISystemBase& ui, const std::string& path, gmUISystemBase::DataType type) {
  const std::string files[] = {path, ""};
  ui.DoStartup(files, type, "", false);
}

class UISystemData : public ::testing::Test {
 protected:
  void SetUp() override { dbDictionaryManager::Startup(true); }
  void TearDown() override { dbDictionaryManager::Shutdown(); }
};

TEST_F(UISystemData, TheFirstFormOfTheTypeLoadsAndNoOther) {
  struct Case {
    const char* name;
    bool bdb, tdb, bui, tui;
    gmUISystemBase::DataType type;
    const char* screen;
  };
  const Case cases[] = {
      {"any: .bdb before .tui", true, false, false, true, gmUISystemBase::DataType_Any, "FromDB"},
      {"any: .tdb before .bui", false, true, true, false, gmUISystemBase::DataType_Any, "FromDB"},
      {"any: .bui before .tui", false, false, true, true, gmUISystemBase::DataType_Any, "FromBUI"},
      {"text: .tdb, not .bdb", true, true, false, false, gmUISystemBase::DataType_Text, "FromDB"},
      {"text: .tui, not .bui", false, false, true, true, gmUISystemBase::DataType_Text, "FromTUI"},
      {"binary: .bui, not .tdb", false, true, true, false, gmUISystemBase::DataType_Binary, "FromBUI"},
      {"binary: .bdb, not .tdb", true, true, false, false, gmUISystemBase::DataType_Binary, "FromDB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has already started the manager; the restart keeps dictionaries read for one row from
    // serving the next, whose files lie in a new root.
    dbDictionaryManager::Shutdown();
    dbDictionaryManager::Startup(true);
    tsTempDataRoot root;
    if (c.bdb || c.tdb) WriteDatabase(root, c.tdb, c.bdb);
    if (c.bui) root.Write("UI/Look.bui", SerialisedScreen("FromBUI", true));
    if (c.tui) root.Write("UI/Look.tui", SerialisedScreen("FromTUI", false));
    gmUISystemBase ui(gmUISystemBase::c_activePlayer);
    Start(ui, "UI/Look", c.type);
    EXPECT_EQ(ScreenNames(ui), std::vector<std::string>{c.screen});
    feScreen* screen = ui.GetSystem()->GetScreen(c.screen);
    // Compared through std::string, since == on two char pointers would compare addresses. The
    // database holds a legal screen, the serialised forms a controller check.
    if (std::string(c.screen) == "FromDB") {
      EXPECT_NE(dynamic_cast<gmScreenPrGLegal*>(screen), nullptr) << "made as the registered class";
    } else {
      EXPECT_NE(dynamic_cast<gmScreenPrGControllerCheck*>(screen), nullptr) << "made as the registered class";
    }
  }
}

TEST_F(UISystemData, AFormOutsideTheTypeIsNotTriedAndNothingLoadedIsFatal) {
  struct Case {
    const char* name;
    bool bdb, tdb, bui, tui;
    gmUISystemBase::DataType type;
  };
  const Case cases[] = {
      {"text with only .bdb", true, false, false, false, gmUISystemBase::DataType_Text},
      {"text with only .bui", false, false, true, false, gmUISystemBase::DataType_Text},
      {"binary with only .tdb", false, true, false, false, gmUISystemBase::DataType_Binary},
      {"binary with only .tui", false, false, false, true, gmUISystemBase::DataType_Binary},
      {"any with nothing", false, false, false, false, gmUISystemBase::DataType_Any},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The block runs in a child process, as loading nothing ends the program: its files and UI
    // exist there only, and the check is on exit code 1 and on a pattern found in its error
    // output.
    EXPECT_EXIT(
        {
          tsTempDataRoot root;
          if (c.bdb || c.tdb) WriteDatabase(root, c.tdb, c.bdb);
          if (c.bui) root.Write("UI/Look.bui", SerialisedScreen("FromBUI", true));
          if (c.tui) root.Write("UI/Look.tui", SerialisedScreen("FromTUI", false));
          gmUISystemBase ui(gmUISystemBase::c_activePlayer);
          Start(ui, "UI/Look", c.type);
        },
        ::testing::ExitedWithCode(1), "no form of the UI data \"UI/Look\" could be read");
  }
}

// A text UI file ending with an "Includes" block naming the given files.
std::string WithIncludes(const std::string& screen, const std::vector<std::string>& names) {
  std::string text = SerialisedScreen(screen, false) + "~Includes\n{\n";
  for (const std::string& name : names) text += "\t\"" + name + "\"\n";
  return text + "}\n";
}

TEST_F(UISystemData, IncludedFilesAreReadInTheirOrderAndNested) {
  tsTempDataRoot root;
  root.Write("UI/Main.tui", WithIncludes("Main", {"UI/A.tui", "UI/B.tui"}));
  root.Write("UI/A.tui", WithIncludes("A", {"UI/C.tui"}));
  root.Write("UI/B.tui", SerialisedScreen("B", false));
  root.Write("UI/C.tui", SerialisedScreen("C", false));
  gmUISystemBase ui(gmUISystemBase::c_activePlayer);
  Start(ui, "UI/Main", gmUISystemBase::DataType_Text);
  // C is reached only through A, so its presence shows that nested includes are followed. The list
  // is sorted by name and does not follow the reading order.
  EXPECT_EQ(ScreenNames(ui), (std::vector<std::string>{"A", "B", "C", "Main"}));
}

// "UI/Main.tui" including F1, F1 including F2, and so on to F`length`.
std::vector<std::pair<std::string, std::string>> Chain(int length) {
  std::vector<std::pair<std::string, std::string>> files = {{"UI/Main.tui", WithIncludes("Main", {"UI/F1.tui"})}};
  for (int i = 1; i <= length; ++i) {
    const std::string name = "F" + std::to_string(i);
    // The last file has no include block, so the chain ends by itself: Chain(2) gives Main, F1 and
    // F2, with F1 naming F2 and F2 naming nothing.
    files.emplace_back("UI/" + name + ".tui",
                       i < length ? WithIncludes(name, {"UI/F" + std::to_string(i + 1) + ".tui"})
                                  : SerialisedScreen(name, false));
  }
  return files;
}

TEST_F(UISystemData, AMissingOrCyclicIncludeIsFatalNamingTheFile) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* message;
  };
  // The messages are regular expressions, so the dot in the path UI/./Main.tui is escaped. That
  // row shows that a cycle is recognised by the file and not by its spelling. In the deep chain
  // Main and F1 to F31 make 32 files; F32 is the 33rd and the one refused, long before F40.
  const Case cases[] = {
      {"missing", {{"UI/Main.tui", WithIncludes("Main", {"UI/Gone.tui"})}},
       "\"UI/Main.tui\" includes \"UI/Gone.tui\", which cannot be read"},
      {"itself", {{"UI/Main.tui", WithIncludes("Main", {"UI/Main.tui"})}}, "\"UI/Main.tui\" includes itself"},
      {"a cycle of two",
       {{"UI/Main.tui", WithIncludes("Main", {"UI/A.tui"})}, {"UI/A.tui", WithIncludes("A", {"UI/Main.tui"})}},
       "\"UI/Main.tui\" includes itself"},
      {"a cycle under another name",
       {{"UI/Main.tui", WithIncludes("Main", {"UI/./Main.tui"})}},
       "\"UI/\\./Main.tui\" includes itself"},
      {"a chain too deep", Chain(40), "\"UI/F32.tui\" is included more than 32 files deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          tsTempDataRoot root;
          for (const auto& [name, text] : c.files) root.Write(name, text);
          gmUISystemBase ui(gmUISystemBase::c_activePlayer);
          Start(ui, "UI/Main", gmUISystemBase::DataType_Text);
        },
        ::testing::ExitedWithCode(1), c.message);
  }
}

TEST_F(UISystemData, TheFactoriesGoAfterStartUpAndTheFirstScreenShows) {
  tsTempDataRoot root;
  root.Write("UI/Look.tui", SerialisedScreen("Check", false));
  gmUISystemBase ui(gmUISystemBase::c_activePlayer);
  const std::string files[] = {"UI/Look", ""};
  ui.DoStartup(files, gmUISystemBase::DataType_Text, "Check", false);
  EXPECT_TRUE(ui.IsStarted());
  EXPECT_EQ(ui.GetActiveScreen(), ui.GetSystem()->GetScreen("Check"));
  // The same type was created from the file a moment ago; null now shows that the system can make
  // no more such screens once start-up is over.
  EXPECT_EQ(ui.GetSystem()->CreateScreenType(gmScreenPrGControllerCheck::Type), nullptr);
  EXPECT_TRUE(ui.IsActive());
  EXPECT_FALSE(ui.Update(0.0f)) << "without an input manager the screen gets no input and stays";
  EXPECT_EQ(ui.GetActiveScreen()->GetTransitionState(), feTransition_Active);
  // Takes the screen out of its active state; the next Update finishes the transition, returns
  // true and leaves the UI inactive.
  ui.SetTransitionOut();
  EXPECT_NE(ui.GetActiveScreen()->GetTransitionState(), feTransition_Active);
  EXPECT_TRUE(ui.Update(0.0f)) << "a screen without items is out at once";
  EXPECT_FALSE(ui.IsActive());
}

// A screen that writes each navigation input but 0 with the update it came in.
class InputLog : public feScreen {
 public:
  static constexpr char Type[] = "TestInputLog";
  const char* GetType() const override { return Type; }
  const char* ProcessInput(feInput input, fePlayer) override {
    if (input != feInput_None) log.emplace_back(update, input);
    return nullptr;
  }
  // Counted up by the fixture before each UI update, so a logged pair carries the number of the
  // update that sent the input.
  int update = 0;
  std::vector<std::pair<int, feInput>> log;
};

// The UI over a scripted pad in the front-end command mode, one update per frame at 29.97 a second of the
// injected clock.
class UISystemInput : public ::testing::Test {
 protected:
  // 294912000 cycles a second over 29.97 updates gives 9840240 whole cycles; the fraction is
  // dropped.
  static constexpr std::uint64_t kCyclesPerUpdate = static_cast<std::uint64_t>(294912000.0 / 29.97);

  void SetUp() override {
    // The clock is set to zero before the timer restarts, so that the timer starts from the
    // injected count and not the host's.
    platform::ee::SetCycleCount(0);
    qorPS2TimerInternal::Restart();
    pad.Start();
    pad.input.SetCommandMode(gmInputCmdMode_FrontEnd);
    Frame();
    ui.DoStartup(kNoFiles, gmUISystemBase::DataType_Any, "", false);
    // The system takes the screen over in AddScreen, so nothing here deletes it, and the pointer
    // is usable only until ShutdownSystem.
    screen = new InputLog;
    ui.GetSystem()->AddScreen("Log", screen);
    ui.GoToScreen("Log", false);
    // One update brings the screen in, since the tests need a screen whose transition is over; a
    // failed assertion below keeps the test body from running.
    ui.Update(0.0f);
    ASSERT_EQ(screen->GetTransitionState(), feTransition_Active);
  }
  void TearDown() override {
    // The UI goes before the pad it reads, and the host's cycle counter comes back last so that
    // later tests do not run on a frozen clock.
    ui.ShutdownSystem(false);
    pad.Stop();
    platform::ee::UseHostCycleCounter();
  }
  void Frame() {
    // Time moves on before the pad is read, so each pad frame sees the new time.
    platform::ee::AdvanceCycleCount(kCyclesPerUpdate);
    pad.Frame();
  }
  // The buttons held for the next update; `stickX`/`stickY` the left stick (128 centre).
  void Hold(std::uint16_t buttons, std::uint8_t stickX = 128, std::uint8_t stickY = 128) {
    platform::pad::State& state = pad.pads.pads[0];
    state.buttons = buttons;
    // Pressures are derived from the buttons, so this has to follow the assignment, or they would
    // still be those of the last call.
    state.PressuresFromButtons();
    state.axes[2] = stickX;
    state.axes[3] = stickY;
  }
  // Runs updates, numbered from `first`.
  void Run(int updates) {
    for (int i = 0; i < updates; ++i) {
      Frame();
      // Raised before ui.Update, so the inputs sent by the first update of a run carry the
      // previous count plus one. The count runs on across calls and is not reset within a test.
      ++screen->update;
      ui.Update(1.0f / 29.97f);
    }
  }
  std::vector<std::pair<int, feInput>> Take() { return std::exchange(screen->log, {}); }

  static inline const std::string kNoFiles[] = {""};
  testsupport::GameCommandPad pad;
  gmUISystemBase ui{gmUISystemBase::c_activePlayer};
  InputLog* screen = nullptr;
};

using Log = std::vector<std::pair<int, feInput>>;

TEST_F(UISystemInput, AHeldDirectionFiresOnThePressThenEverySixthUpdate) {
  struct Case {
    const char* name;
    std::uint16_t button;
    std::uint8_t x, y;
    feInput input;
  };
  const Case cases[] = {
      {"right button", platform::pad::kRight, 128, 128, feInput_Right},
      {"left button", platform::pad::kLeft, 128, 128, feInput_Left},
      {"up button", platform::pad::kUp, 128, 128, feInput_Up},
      {"down button", platform::pad::kDown, 128, 128, feInput_Down},
      {"stick right", 0, 255, 128, feInput_Right},
      {"stick up", 0, 128, 0, feInput_Up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two updates with nothing held end the previous row's repeat, and Take drops whatever was
    // logged, so each row begins with a fresh press.
    Hold(0);
    Run(2);
    Take();
    const int start = screen->update;
    Hold(c.button, c.x, c.y);
    Run(13);
    // In the first row start is 2, so the inputs come in updates 3, 9 and 15: the press, then gaps
    // of six updates, about 0.2 seconds each at 29.97 a second. Thirteen updates are just enough
    // for the second repeat.
    EXPECT_EQ(Take(), (Log{{start + 1, c.input}, {start + 7, c.input}, {start + 13, c.input}}));
    Hold(0);
    Run(3);
    EXPECT_TRUE(Take().empty()) << "released: nothing more";
  }
}

TEST_F(UISystemInput, AStickInsideTheThresholdSendsNothing) {
  // Stick values of 188 and 68, 60 off centre on either axis, still count as rest.
  Hold(0, 128 + 60, 128 - 60);
  Run(10);
  EXPECT_TRUE(Take().empty());
}

TEST_F(UISystemInput, BothDirectionsOfAPairHeldSendNothingAndReleasingOneFiresTheOther) {
  Hold(platform::pad::kLeft | platform::pad::kRight);
  Run(10);
  EXPECT_TRUE(Take().empty());
  const int at = screen->update;
  Hold(platform::pad::kLeft);
  Run(1);
  // Ten updates have passed with both held, so left is due at once in update 11; its repeat then
  // waits the usual six, to update 17.
  EXPECT_EQ(Take(), (Log{{at + 1, feInput_Left}})) << "left was held and not waiting";
  Run(6);
  EXPECT_EQ(Take(), (Log{{at + 7, feInput_Left}}));
}

TEST_F(UISystemInput, PairsAreIndependentAndSelectAndCancelFollowTheDirections) {
  Hold(platform::pad::kUp | platform::pad::kCross);
  Run(1);
  EXPECT_EQ(Take(), (Log{{screen->update, feInput_Up}, {screen->update, feInput_Select}}));
  Run(3);
  EXPECT_TRUE(Take().empty()) << "select fires on its press only";
  // Takes effect in update 5: up would not repeat before update 7, but left and down are new
  // presses and fire at once, the sideways pair ahead of the vertical one.
  Hold(platform::pad::kLeft | platform::pad::kDown | platform::pad::kTriangle);
  Run(1);
  EXPECT_EQ(Take(), (Log{{screen->update, feInput_Left}, {screen->update, feInput_Down},
                         {screen->update, feInput_Cancel}}));
}

TEST_F(UISystemInput, NoPlayerSendsNothing) {
  ui.SetPlayer(gmUISystemBase::c_noPlayer);
  Hold(platform::pad::kRight | platform::pad::kCross);
  Run(3);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
