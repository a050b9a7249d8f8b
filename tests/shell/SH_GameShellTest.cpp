// The shell's executor loop with the configuration's run switches and executors whose results the test
// scripts: which modes run, in which order and game context, and with which input command mode.
#include "shell/SH_GameShell.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/support/QOR_MessageDialogManager.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/executor/GM_Executor_Testing.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/flow/UT_GameConfig.h"
#include "game/ui/frontend/GM_UIIntro.h"
#include "game/ui/frontend/GM_UIPostGame.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "shell/SH_GameShellPS2.h"
#include "shell/SH_GameShell_Testing.h"
#include "shell/SH_SystemsPS2.h"
#include "shell/SH_SystemsPS2_Testing.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// What the test scripts: each run of a mode takes the next result of its kind (1 when none is left), and may
// set the front end's flags as it ends.
struct Script {
  // Keyed by the kind string each scripted executor is built with. The tests below show what the
  // shell makes of a result: 1 goes on to the next mode, 4 quits by way of the post-game, 2 and 3
  // end the loop at once.
  std::map<std::string, std::deque<int>> results;
  // "" none, "intro" s_RunIntro, "reload" s_ReloadLevel, "new game" the episode cleared as the difficulty does
  std::map<std::string, std::deque<std::string>> flags;
  std::vector<std::string> runs;  // "<kind> context C mode M"
  std::vector<int> gameEpisodes;  // the episode each game frame plays
};
// Global because the factories given to the shell take no arguments, so the executors have no
// other way to reach the script. It outlives a test, so SetUp and any test that runs a second
// script assign a fresh one.
Script g_script;

// The two queues advance together, one entry per run of the kind. With results {1, 1, 4} and flags
// {"reload"} for the game, its first run gets 1 and the reload, the second 1 and no flag, the
// third 4 and no flag.
int Next(const std::string& kind, std::string& flag) {
  std::deque<int>& results = g_script.results[kind];
  std::deque<std::string>& flags = g_script.flags[kind];
  flag = flags.empty() ? "" : flags.front();
  if (!flags.empty()) flags.pop_front();
  // The fallback 1 keeps the loop going, so a script whose modes do run needs a 2, 3 or 4
  // somewhere, or Run would not come back.
  const int result = results.empty() ? 1 : results.front();
  if (!results.empty()) results.pop_front();
  return result;
}

// One frame: the shared update, then the scripted result.
template <class Base>
class Scripted : public Base {
 public:
  explicit Scripted(const char* kind) : m_kind(kind) {}
  // The executor's own start-up and shutdown only (the game's would load the sample scene).
  void Startup() override { gmExecutor::Startup(); }
  // The intro's start-up with its data type likewise (its own would read the intro's UI data).
  void Startup(int) { gmExecutor::Startup(); }
  // Pairs with the start-ups above: the mode's own shutdown would release things that were not set
  // up here.
  void Shutdown() override { gmExecutor::Shutdown(); }
  // Records the run first, then raises the scripted flag, then sets the result, so the record
  // shows the state the shell prepared and the flag is in place before the loop picks the next
  // mode. A frame the shared update refuses takes nothing from the script.
  bool Update() override {
    if (!gmExecutor::Update()) return false;
    g_script.runs.push_back(m_kind + " context " + std::to_string(shGameShell::GetInstance()->GetGameContext()) +
                            " mode " + std::to_string(gmInputManager::GetInstance()->GetCommandMode()));
    // Read before the "new game" flag below can clear the data, so this is the episode the shell
    // had chosen for the game.
    if (m_kind == "game") g_script.gameEpisodes.push_back(gmMetaGame::GetEpisodeData()->GetEpisode());
    std::string flag;
    const int result = Next(m_kind, flag);
    if (flag == "intro") gmUIPreGame::s_RunIntro = true;
    if (flag == "reload") gmUIPreGame::s_ReloadLevel = true;
    if (flag == "new game") gmMetaGame::GetEpisodeData()->ClearData();
    // The base is a template parameter, so an inherited member is found only through this-> or a
    // qualified name. The cast checks nothing: a script may only hold values that
    // gmExecutor::State has.
    this->SetExecutionState(static_cast<gmExecutor::State>(result));
    return true;
  }
  // Nothing was loaded by the cut-down start-up, so there is nothing to draw.
  void Render() override {}

 private:
  std::string m_kind;
};

class ScriptedIntro : public Scripted<gmUIIntro> {
 public:
  ScriptedIntro() : Scripted("intro") {}
};
class ScriptedPreGame : public Scripted<gmUIPreGame> {
 public:
  ScriptedPreGame() : Scripted("pre-game") {}
  // Nested in the game likewise: the executor's own parts only.
  void StartupInGame(gxSceneDisplay*, gxScene*) override { gmExecutor::Startup(); }
  void ShutdownInGame() override { gmExecutor::Shutdown(); }
};
class ScriptedGame : public Scripted<gmGame> {
 public:
  ScriptedGame() : Scripted("game") {}
};
class ScriptedPostGame : public Scripted<gmUIPostGame> {
 public:
  ScriptedPostGame() : Scripted("post-game") {}
};

// The systems object without the console: the per-frame update is the input manager's, each in a display
// refresh of its own.
class TestSystems : public shSystems {
 public:
  void Update() override {
    gxPerformanceManager::CountDisplayRefresh();
    m_inputManager->Update(utLocalisation::GetTimeStep());
  }
  // No window can end the loop here, which leaves its end to the scripted results.
  bool DidWindowManagerRequestQuit() override { return false; }
  // Must come before the first Update, which uses the pointer without a check; SetUp does it
  // before the shell can see this object.
  void Attach(gmInputManager* input) { m_inputManager = input; }
};

// Refreshes for the intro's frame loop, which waits for them: each poll point is one.
int g_refreshes = 0;
int Refreshes() {
  return g_refreshes;
}
// Moves the counter on by itself, so a loop waiting for a refresh ends without a real display.
bool NextRefresh() {
  ++g_refreshes;
  return true;
}
// Derived from the same counter, so time and refreshes cannot drift apart. The cast comes before
// the product: in 32 bits it would wrap at refresh 258, since 258 * 16683333 is more than
// 4294967295.
std::uint64_t Time() {
  return static_cast<std::uint64_t>(g_refreshes) * 16683333u;
}
// Handed over by address, so it has static lifetime; TearDown takes it away again.
const gmExecutorClock kClock = {&Refreshes, &NextRefresh, &Time};

class GameShellLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    g_script = Script{};
    gmUIPreGame::s_RunIntro = false;
    gmUIPreGame::s_ReloadLevel = false;
    dbDictionaryManager::Startup(true);
    gmOptions::Startup();
    m_systems.Attach(&m_input);
    shSystemsPS2_SetInstance(&m_systems);
    gmExecutor_SetClock(&kClock);
    shGameShell_SetExecutors(
        {[]() -> gmUIIntro* { return new ScriptedIntro; }, []() -> gmUIPreGame* { return new ScriptedPreGame; },
         []() -> gmGame* { return new ScriptedGame; }, []() -> gmUIPostGame* { return new ScriptedPostGame; }});
  }
  // Undoes the global hooks and flags, also after a test that stopped half way. The systems
  // pointer has to go because m_systems dies with the fixture, and the services are shut down in
  // the reverse order of their start.
  void TearDown() override {
    shGameShell::KeepIntroOff(false);
    shGameShell_SetExecutors({});
    gmExecutor_SetClock(nullptr);
    shSystemsPS2_SetInstance(nullptr);
    // Run shuts the configuration down itself; this is for a test that ended between its start and
    // shutdown.
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    gmOptions::Shutdown();
    dbDictionaryManager::Shutdown();
    gmUIPreGame::s_RunIntro = false;
    gmUIPreGame::s_ReloadLevel = false;
  }

  // The loop from a configuration with the run switches given ("1"/"0" for intro, pre-game, game, post-game).
  std::vector<std::string> Run(const char* switches, const ts::GameConfigChanges& more = {}) {
    ts::GameConfigChanges changes = more;
    const char* labels[] = {"runUIIntro", "runUIPreGame", "runInGame", "runUIPostGame"};
    // Character i switches label i, so "0111" turns off only runUIIntro. The string needs at least
    // four characters, and these values replace any the caller gave for the same labels.
    for (int i = 0; i < 4; ++i) changes.values[labels[i]] = switches[i] == '1' ? "true" : "false";
    m_root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
    shGameShellPS2 shell;
    // Needs the configuration started above and must come before the loop, which goes by the
    // switches.
    shell.ReadRunSwitches();
    shell.RunExecutors();
    EXPECT_EQ(shell.GetGameContext(), -1) << "no mode runs after the loop";
    utGameConfig::Shutdown();
    // The next run reads its own file.
    dbDictionaryManager::FlushUnusedDictionaries(true);
    // Holds everything since the script was last reset, not just this loop, so a second Run with
    // an expected list of its own needs a fresh Script first.
    return g_script.runs;
  }

  tsTempDataRoot m_root;
  // Declared before m_systems, so it is destroyed after the object that points to it.
  gmInputManager m_input;
  TestSystems m_systems;
};

// These must match the text Scripted::Update builds letter for letter. Only the game runs in
// command mode 2.
const std::string kIntro = "intro context 0 mode 1";
const std::string kPreGame = "pre-game context 1 mode 1";
const std::string kGame = "game context 2 mode 2";
const std::string kPostGame = "post-game context 3 mode 1";

TEST_F(GameShellLoop, WithoutTheIntroTheFirstPassStartsInTheFrontEnd) {
  g_script.results["game"] = {1, 4};
  EXPECT_EQ(Run("0111"), (std::vector<std::string>{kPreGame, kGame, kPreGame, kGame, kPostGame}));
}

// The post-game switch alone starts nothing: that mode only follows another one that quits. The
// scripted 4 is never taken.
TEST_F(GameShellLoop, WithNoModeSwitchedOnNothingRuns) {
  g_script.results["game"] = {4};
  EXPECT_TRUE(Run("0001").empty());
  EXPECT_TRUE(Run("0000").empty());
}

TEST_F(GameShellLoop, TheIntroRunsFirstAndAgainWheneverTheFrontEndAsks) {
  g_script.results["game"] = {1, 1, 4};
  // The request comes with the second game, so the first return goes straight to the front end and
  // the second passes through the intro.
  g_script.flags["game"] = {"", "intro"};
  EXPECT_EQ(Run("1111"),
            (std::vector<std::string>{kIntro, kPreGame, kGame, kPreGame, kGame, kIntro, kPreGame, kGame, kPostGame}));
}

TEST_F(GameShellLoop, AnIntroAskedFromTheFrontEndSkipsTheGameAndRunsWhenItsSwitchIsOn) {
  g_script.results["pre-game"] = {1, 1, 4};
  g_script.flags["pre-game"] = {"intro"};
  EXPECT_EQ(Run("1111"), (std::vector<std::string>{kIntro, kPreGame, kIntro, kPreGame, kGame, kPreGame, kPostGame}));
  g_script = Script{};
  g_script.results["pre-game"] = {1, 1, 4};
  g_script.flags["pre-game"] = {"intro"};
  // With its switch off the intro is left out, but the request still skips the game: the front end
  // runs twice in a row.
  EXPECT_EQ(Run("0111"), (std::vector<std::string>{kPreGame, kPreGame, kGame, kPreGame, kPostGame}));
  EXPECT_FALSE(gmUIPreGame::s_RunIntro) << "the request is cleared";
}

TEST_F(GameShellLoop, ANewGameWithoutAnEpisodePlaysEpisodeZeroAndAChosenEpisodeStays) {
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const int before = episode->GetEpisode();
  // A value other than 0, so that the 0 expected below can only come from the cleared data.
  episode->SetEpisode(2);
  // The front end is switched off in this run, so the intro is the mode that clears the episode
  // before the game.
  g_script.flags["intro"] = {"new game"};
  g_script.results["game"] = {4};
  EXPECT_EQ(Run("1011"), (std::vector<std::string>{kIntro, kGame, kPostGame}));
  EXPECT_EQ(g_script.gameEpisodes, std::vector<int>{0});
  EXPECT_EQ(episode->GetHeliantData()->GetHeliant(), 0);
  g_script = Script{};
  episode->SetEpisode(2);
  g_script.results["game"] = {4};
  EXPECT_EQ(Run("1011"), (std::vector<std::string>{kIntro, kGame, kPostGame}));
  EXPECT_EQ(g_script.gameEpisodes, std::vector<int>{2});
  // The episode data is shared beyond this fixture, and TearDown does not restore it.
  episode->SetEpisode(before);
}

TEST_F(GameShellLoop, KeepingTheIntroOffRunsTheGameFirstAndNeverTheIntro) {
  shGameShell::KeepIntroOff(true);
  g_script.results["game"] = {1, 4};
  // The game asks for the intro as it ends, yet the next mode is the game again.
  g_script.flags["game"] = {"intro"};
  EXPECT_EQ(Run("1011"), (std::vector<std::string>{kGame, kGame, kPostGame}));
  // The front end comes after the intro: kept off with it, the level runs at once.
  g_script = Script{};
  g_script.results["game"] = {4};
  EXPECT_EQ(Run("1111"), (std::vector<std::string>{kGame, kPostGame}));
  shGameShell::KeepIntroOff(false);
  g_script = Script{};
  g_script.results["game"] = {4};
  EXPECT_EQ(Run("1011"), (std::vector<std::string>{kIntro, kGame, kPostGame}));
}

TEST_F(GameShellLoop, ALevelReloadGoesStraightBackIntoTheGame) {
  g_script.results["game"] = {1, 1, 4};
  // Only the first game asks for a reload; the second ends with a plain 1 and so returns to the
  // front end.
  g_script.flags["game"] = {"reload"};
  EXPECT_EQ(Run("0111"), (std::vector<std::string>{kPreGame, kGame, kGame, kPreGame, kGame, kPostGame}));
  EXPECT_FALSE(gmUIPreGame::s_ReloadLevel);
}

TEST_F(GameShellLoop, QuittingFromAnyModeRunsThePostGameOnceThenEnds) {
  struct Case {
    const char* kind;
    const char* switches;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {"intro", "1111", {kIntro, kPostGame}},
      {"pre-game", "1111", {kIntro, kPreGame, kPostGame}},
      {"game", "1111", {kIntro, kPreGame, kGame, kPostGame}},
      {"game", "0011", {kGame, kPostGame}},
      {"game", "0010", {kGame}},
      {"intro", "1110", {kIntro}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.switches);
    g_script = Script{};
    // Only the mode under test quits. Those before it have no results and take the fallback 1,
    // which leads on to it.
    g_script.results[c.kind] = {4};
    EXPECT_EQ(Run(c.switches), c.runs);
  }
}

TEST_F(GameShellLoop, OtherResultsEndTheLoopWithoutThePostGame) {
  for (int result : {2, 3}) {
    g_script = Script{};
    g_script.results["game"] = {result};
    EXPECT_EQ(Run("0111"), (std::vector<std::string>{kPreGame, kGame}));
    g_script = Script{};
    g_script.results["intro"] = {result};
    EXPECT_EQ(Run("1111"), (std::vector<std::string>{kIntro}));
  }
}

TEST_F(GameShellLoop, TheIntroRunsWithoutTheDualFieldModeAndGivesItBack) {
  const bool before = g_gxPS2_easyDualFieldEnabled;
  g_gxPS2_easyDualFieldEnabled = true;
  g_script.results["intro"] = {4};
  // Counted from zero, so the check below sees exactly the refreshes this run waited for.
  g_refreshes = 0;
  Run("1001");
  EXPECT_TRUE(g_gxPS2_easyDualFieldEnabled);
  EXPECT_EQ(g_refreshes, 2) << "the intro's frame waited for its two refreshes";
  g_gxPS2_easyDualFieldEnabled = before;
}

// The message dialogs' options after a run's start, from "timeoutErrors".
TEST_F(GameShellLoop, TimeoutErrorsChooseHowMessageDialogsEnd) {
  struct Case {
    const char* name;
    unsigned options;
  };
  // The last name is none of the three before it and gets the same options as "Wait".
  const Case cases[] = {{"Wait", 1}, {"Continue", 2}, {"Timed", 4}, {"WaitToo", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ts::GameConfigChanges changes;
    changes.values["timeoutErrors"] = c.name;
    m_root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
    for (int type = 0; type < qorMessageDialogType_Count; ++type) {
      // Cleared first, so the options of the previous case cannot pass for this one's.
      qorMessageDialogManager::SetMessageOptions(static_cast<qorMessageDialogType>(type), 0);
    }
    m_systems.PerRunStartup();
    for (int type = 0; type < qorMessageDialogType_Count; ++type) {
      EXPECT_EQ(qorMessageDialogManager::GetMessageOptions(static_cast<qorMessageDialogType>(type)), c.options);
    }
    utGameConfig::Shutdown();
    // Each case rewrites the same path, and a dictionary still held would hide the new file.
    dbDictionaryManager::FlushUnusedDictionaries(true);
  }
}

// The shell's own services: the configuration, localisation and the string table, started once and shut down
// once; the television decides 50 or 60 Hz until an intro asks the player.
TEST_F(GameShellLoop, TheShellStartsItsServicesOnceAndShutsThemDownOnce) {
  m_root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false));
  m_root.Write("Strings/English.txt",
               "~StringTable\n{\n\t\"KEY_PRESS_START\" \"Press Start\"\n\t\"KEY_QUIT\" \"Quit\"\n}\n");
  // The order matters: PAL.TXT stays in the data root once written, so the pass without it has to
  // come first.
  for (const bool palTelevision : {false, true}) {
    SCOPED_TRACE(palTelevision);
    if (palTelevision) m_root.Write("PAL.TXT", "PAL\n");
    shGameShellPS2 shell;
    ::testing::internal::CaptureStderr();
    shell.Startup();
    const std::string debug = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shell.IsStarted());
    EXPECT_TRUE(utGameConfig::IsStarted());
    EXPECT_NE(debug.find("String table \"Strings/English.txt\": 2 keys"), std::string::npos) << debug;
    EXPECT_EQ(utLocalisation::GetRegion(), 1);
    EXPECT_EQ(utLocalisation::GetBroadcastStandard(),
              palTelevision ? utLocalisation::BroadcastStandard_PAL : utLocalisation::BroadcastStandard_NTSC);
    // The statement of an exit test runs in a child process, so the shell here stays started for
    // the checks that follow.
    EXPECT_EXIT(shell.Startup(), ::testing::ExitedWithCode(1), "shGameShell: started twice");
    // Shuts the first shell down so that the other can start, then lets the other go out of scope
    // still started, which its destructor reports.
    EXPECT_EXIT(
        {
          shell.Shutdown();
          shGameShellPS2 other;
          other.Startup();
        },
        ::testing::ExitedWithCode(1), "shGameShell: destroyed while started");
    shell.Shutdown();
    EXPECT_FALSE(utGameConfig::IsStarted());
    EXPECT_EXIT(shell.Shutdown(), ::testing::ExitedWithCode(1), "shGameShell: shut down while not started");
    dbDictionaryManager::FlushUnusedDictionaries(true);
  }
  utLocalisation::SetPAL60Mode(false);
}

}  // namespace
