/*
 * Runs the program from shell start-up through its executors to teardown. ExecuteGame brings up
 * the services, the systems object and the meta game in that order, then RunExecutors loops over
 * intro, front end and game, choosing the next mode from each execution state and from the static
 * request flags of gmUIPreGame. Those flags outlive the executor that set them, which is how a
 * front end run inside the game can ask for a reload or the intro. Other modules reach the shell
 * through function tables registered here and cleared again at the end.
 */
#include "shell/SH_GameShell.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_Localisation.h"
#include "foundation/util/UT_MemoryProfile.h"
#include "game/flow/executor/GM_Executor.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/flow/level/GM_UberZipCommonManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/ui/system/GM_StringTable.h"
#include "game/flow/executor/GM_DisplayModeHooks.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "game/ui/frontend/GM_UIIntro.h"
#include "game/ui/frontend/GM_UIPostGame.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/scene/GX_VertexSet.h"
#include "platform/host/HOST_Display.h"
#include "shell/SH_DisplayMode.h"
#include "shell/SH_GameShell_Testing.h"
#include "shell/SH_Random.h"
#include "shell/SH_SystemsPS2.h"
#include "shell/SH_VersionManager.h"

namespace shGameShellImpl {

const char kConfigurationFile[] = "/configs/0_defs.tmd";
// The string table the shell loads.
constexpr int kStringTable = 1;
// The UI data the intro and the front end start with.
constexpr int kUIDataType = 2;
// Input command modes: none, the UI executors, the game.
constexpr int kCommandModeNone = -1;
constexpr int kCommandModeUI = 1;
constexpr int kCommandModeGame = 2;
// The loop's two meaningful results: "next" carries on to the following mode, "quit" goes to the
// post-game UI and ends. Any other state ends the loop without the post-game UI.
constexpr int kResultNext = gmExecutor::State_Finished;
constexpr int kResultQuit = gmExecutor::State_Quit;

gmUIIntro* MakeIntro() {
  return new gmUIIntro;
}
gmUIPreGame* MakePreGame() {
  return new gmUIPreGame;
}
gmGame* MakeGame() {
  return new gmGame;
}
gmUIPostGame* MakePostGame() {
  return new gmUIPostGame;
}

// Held by value and empty by default, so the real executors are made until a test sets others.
shGameShellExecutors s_executors;

// Picks the maker set by a test, else the real one. Whoever calls this deletes the executor, so a
// test's maker has to return an object allocated with new.
template <class Made>
Made* Make(Made* (*maker)(), Made* (*real)()) {
  return maker != nullptr ? maker() : real();
}

// The hub: the front end run inside the game over its level; true when it asked for a reload or the intro.
void* StartHubPreGame(void*) {
  gmUIPreGame* preGame = Make(s_executors.preGame, &MakePreGame);
  // The front end's room joins the game's scene, seen through view 0's display; both stay the game's.
  gmGame* game = gmGame::GetInstance();
  gmViewManager* views = game != nullptr ? game->GetViewManager() : nullptr;
  preGame->StartupInGame(views != nullptr ? views->GetSceneDisplay(0) : nullptr,
                         game != nullptr ? game->GetScene() : nullptr);
  return preGame;
}
void ExecuteHubPreGame(void* preGame) {
  static_cast<gmUIPreGame*>(preGame)->Execute();
}
// The answer comes from static flags, so it can still be read after the hub is deleted. The flags
// stay set here, because RunExecutors and RunPreGameUI act on them once the game has returned.
bool FinishHubPreGame(void* preGame) {
  auto* hub = static_cast<gmUIPreGame*>(preGame);
  hub->ShutdownInGame();
  delete hub;
  return gmUIPreGame::s_ReloadLevel || gmUIPreGame::s_RunIntro;
}

bool ConfigSwitch(const char* label) {
  return utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel(label));
}

[[noreturn]] void Fail(const char* line) {
  qorPlatformOutputDebugString(line);
  qorFatalErrorMinimal();
}

// What the executors reach of the shell and its systems object.
void UpdateSystems() {
  // The hook copes with there being no systems object or no shell, and then skips that part.
  if (shSystems* systems = shSystemsPS2::GetInstance()) systems->Update();
  // The game's first frame: headless runs count the game's pictures from it, however long loading took.
  shGameShell* shell = shGameShell::GetInstance();
  if (shell != nullptr && shell->GetGameContext() == shGameShell::Context_Game) {
    platform::host::Display::MarkGameStart();
  }
}
bool DidWindowManagerRequestQuit() {
  shSystems* systems = shSystemsPS2::GetInstance();
  return systems != nullptr && systems->DidWindowManagerRequestQuit();
}
int GetGameContext() {
  shGameShell* shell = shGameShell::GetInstance();
  return shell != nullptr ? shell->GetGameContext() : shGameShell::Context_None;
}

// What the meta game reaches of the front end.
bool FrontEndRunning() {
  return gmUIPreGame::GetInstance() != nullptr;
}
void FrontEndPlayHQComm() {
  gmUIPreGame::s_playHQComm = true;
}
void FrontEndRunIntro() {
  gmUIPreGame::s_RunIntro = true;
}
void FrontEndSetNextScreen(const char* screen) {
  gmUIPreGame::SetNextScreen(screen);
}

}  // namespace shGameShellImpl

shGameShell* shGameShell::s_instance = nullptr;
// Static so that the command line can set it before a shell exists.
bool shGameShell::s_keepIntroOff = false;

void shGameShell_SetExecutors(const shGameShellExecutors& executors) {
  shGameShellImpl::s_executors = executors;
}

shGameShell::shGameShell() {
  s_instance = this;
  m_random = new shRandom;
  // These hooks last as long as the shell object, not just from Startup to Shutdown; the
  // destructor replaces them with empty tables.
  gmExecutor::SetShell({&shGameShellImpl::UpdateSystems, &shGameShellImpl::DidWindowManagerRequestQuit,
                        &shGameShellImpl::GetGameContext});
  gmGame::SetPreGame({&shGameShellImpl::StartHubPreGame, &shGameShellImpl::ExecuteHubPreGame,
                     &shGameShellImpl::FinishHubPreGame, nullptr});
}

shGameShell::~shGameShell() {
  if (s_instance == this) s_instance = nullptr;
  // Destruction does not stand in for Shutdown: the string table, localisation and configuration
  // are released only there.
  if (m_started) shGameShellImpl::Fail("shGameShell: destroyed while started\n");
  delete m_random;
  m_random = nullptr;
  // Already null after Shutdown, which makes this delete do nothing in a normal run.
  delete m_versionManager;
  m_versionManager = nullptr;
  gmExecutor::SetShell({});
  gmGame::SetPreGame({});
}

void shGameShell::InitialiseRenderSchemes() {
  m_uiRenderScheme = nullptr;
  m_gameRenderScheme = nullptr;
}

// Forgets the pointers without deleting anything. A subclass that makes a scheme of its own must
// delete it in its override.
void shGameShell::DeallocateRenderSchemes() {
  m_uiRenderScheme = nullptr;
  m_gameRenderScheme = nullptr;
}

void shGameShell::Startup() {
  if (m_started) shGameShellImpl::Fail("shGameShell: started twice\n");
  m_versionManager = new shVersionManager;
  m_memoryProfile = new utMemoryProfile;
  // The configuration has to be loaded before ReadRunSwitches or a subclass's render scheme set-up
  // looks up a label.
  utGameConfig::Startup(shGameShellImpl::kConfigurationFile);
  gmDisplayModeHooks::Register(&shSetDisplayMode, &shSetCurrentRenderScheme);
  g_gxVertexSetUseDirectNormals = true;
  utLocalisation::Startup();
  // Until the intro offers the player 50 or 60 Hz, the console's television chooses: a PAL one ("PAL.TXT"
  // on the disc, as the render device tells) shows 50 Hz, any other the 60 Hz picture.
  utLocalisation::SetPAL60Mode(!gxRenderDevicePS2::DetectPal());
  m_stringTable = new gmStringTable(static_cast<gmStringTable::Table>(shGameShellImpl::kStringTable));
  m_started = true;
}

void shGameShell::Shutdown() {
  if (!m_started) shGameShellImpl::Fail("shGameShell: shut down while not started\n");
  delete m_stringTable;
  m_stringTable = nullptr;
  utLocalisation::Shutdown();
  // Nothing in this build makes an execution profiler.
  m_executionProfiler = nullptr;
  utGameConfig::Shutdown();
  delete m_memoryProfile;
  m_memoryProfile = nullptr;
  delete m_versionManager;
  m_versionManager = nullptr;
  // Cleared last, after which the shell may be started again or destroyed.
  m_started = false;
}

void shGameShell::ReadRunSwitches() {
  using shGameShellImpl::ConfigSwitch;
  m_runMonkeyEnable = ConfigSwitch("runMonkeyEnable");
  // The override can only turn the intro and the front end off; it never turns on one that the
  // configuration disables. The game and post-game switches are unaffected.
  m_runUIIntro = ConfigSwitch("runUIIntro") && !s_keepIntroOff;
  m_runUIPreGame = ConfigSwitch("runUIPreGame") && !s_keepIntroOff;
  m_runInGame = ConfigSwitch("runInGame");
  m_runUIPostGame = ConfigSwitch("runUIPostGame");
}

void shGameShell::ExecuteGame() {
  PlatformPreStartup();
  Startup();
  PlatformPostStartup();
  // The systems object comes up before the render schemes because a subclass may take its scheme
  // from the render device.
  shSystemsPS2::Startup();
  InitialiseRenderSchemes();
  shSetCurrentRenderScheme(m_gameRenderScheme);
  // The front end's functions are set before the meta game starts and cleared only after it has
  // shut down, so they are in place for its whole life.
  gmMetaGame::SetFrontEnd({&shGameShellImpl::FrontEndRunning, &shGameShellImpl::FrontEndPlayHQComm,
                           &shGameShellImpl::FrontEndRunIntro, &shGameShellImpl::FrontEndSetNextScreen});
  gmMetaGame::Startup();
  gmUIFrontEnd::SetDisplayModeSetter(&shSetDisplayMode);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_TimingTextRender, false);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_TimingGraphRender, false);
  uberZipCommonManager::Startup();
  // The switches must be read before RunExecutors, which would otherwise act on the constructor's
  // values, all on.
  ReadRunSwitches();
  gmOptions::ResetToDefaults();

  RunExecutors();

  uberZipCommonManager::Shutdown();
  gmMetaGame::Shutdown();
  gmMetaGame::SetFrontEnd({});
  gmUIFrontEnd::SetDisplayModeSetter(nullptr);
  // The schemes go while the systems object still exists, mirroring the start-up order; the
  // shell's own services follow last.
  DeallocateRenderSchemes();
  shSystemsPS2::Shutdown();
  PlatformPreShutdown();
  Shutdown();
  PlatformPostShutdown();
}

void shGameShell::RunExecutors() {
  using namespace shGameShellImpl;
  // With all three switches off, each mode would report "next" without running and the loop would
  // never end.
  if (!m_runUIIntro && !m_runUIPreGame && !m_runInGame) return;
  shSystems* systems = shSystemsPS2::GetInstance();
  int result = kResultNext;
  bool introFirst = m_runUIIntro;
  // The post-game UI gets a per-run start-up and shutdown of its own, so it is called only after
  // the previous pair has closed.
  const auto runPostGame = [&] {
    systems->PerRunStartup();
    RunPostGameUI();
    systems->PerRunShutdown();
  };
  for (;;) {
    // The intro plays on the first pass when its switch is on, and later only on request. For
    // example, a hub that sets s_RunIntro and a game that then finishes with "next" lead back
    // here, and the intro plays before the front end returns.
    if (introFirst || gmUIPreGame::s_RunIntro) {
      systems->PerRunStartup();
      result = RunIntroUI();
      // Cleared even when the intro is switched off and RunIntroUI did nothing. Left set, it would
      // bring the loop back here on each pass and keep the game from starting below.
      gmUIPreGame::s_RunIntro = false;
      systems->PerRunShutdown();
      introFirst = false;
    }
    if (result == kResultQuit) {
      runPostGame();
      return;
    }
    if (result != kResultNext) return;
    systems->PerRunStartup();
    result = RunPreGameUI();
    // The front end and the game share one per-run start-up and shutdown. If the front end asked
    // for the intro, the game is skipped: the result stays "next", and the following pass plays
    // the intro first.
    if (result == kResultNext && !gmUIPreGame::s_RunIntro && m_runInGame) result = RunGame();
    systems->PerRunShutdown();
    if (result == kResultQuit) {
      runPostGame();
      return;
    }
    if (result != kResultNext) return;
  }
}

int shGameShell::RunIntroUI() {
  using namespace shGameShellImpl;
  int result = kResultNext;
  if (m_runUIIntro) {
    m_gameContext = Context_Intro;
    shSetCurrentRenderScheme(m_uiRenderScheme);
    // Dual field mode is turned off for the length of the intro, and the saved value is put back
    // once the schemes have their final display mode.
    const bool dualField = g_gxPS2_easyDualFieldEnabled;
    g_gxPS2_easyDualFieldEnabled = false;
    gmUIIntro* intro = Make(s_executors.intro, &MakeIntro);
    SetCommandMode(kCommandModeUI);
    intro->Startup(kUIDataType);
    intro->Execute();
    // The state is read before the executor is shut down and deleted; the other modes follow the
    // same order.
    result = intro->GetExecutionState();
    intro->Shutdown();
    SetCommandMode(kCommandModeNone);
    delete intro;
    // The player may have chosen 50 or 60 Hz during the intro, so the mode is asked for only now
    // and given to both schemes. Without a UI scheme, the device's current one takes it instead.
    const int mode = utLocalisation::GetGlintorDisplayMode();
    if (m_gameRenderScheme != nullptr) m_gameRenderScheme->SetDisplayMode(mode);
    if (m_uiRenderScheme != nullptr) {
      m_uiRenderScheme->SetDisplayMode(mode);
    } else if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
      if (gxRenderScheme* current = device->GetRenderScheme()) current->SetDisplayMode(mode);
    }
    shSetCurrentRenderScheme(m_gameRenderScheme);
    g_gxPS2_easyDualFieldEnabled = dualField;
    m_gameContext = Context_None;
  }
  // Drops any pending reload, so that the front end runs after the intro instead of being skipped.
  gmUIPreGame::s_ReloadLevel = false;
  return result;
}

int shGameShell::RunPreGameUI() {
  using namespace shGameShellImpl;
  int result = kResultNext;
  // A reload request goes straight to the game. When the hub sets s_ReloadLevel and the game ends
  // with "next", the next pass skips the front end and RunGame starts again with the episode data
  // as it stands.
  if (m_runUIPreGame && !gmUIPreGame::s_ReloadLevel) {
    m_gameContext = Context_PreGame;
    gmUIPreGame* preGame = Make(s_executors.preGame, &MakePreGame);
    SetCommandMode(kCommandModeUI);
    preGame->Startup(kUIDataType);
    preGame->Execute();
    result = preGame->GetExecutionState();
    preGame->Shutdown();
    SetCommandMode(kCommandModeNone);
    delete preGame;
    m_gameContext = Context_None;
  }
  // The front end has no character menus or level ring yet: a game without a character chosen plays
  // character 0, and one without an episode (a new game's difficulty clears it) episode 0, as the front end
  // starts its own.
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  gmMetaGameHeliantData* heliant = episode->GetHeliantData();
  if (heliant->GetHeliant() == gmMetaGameHeliantData::c_noHeliant) heliant->SetHeliant(0);
  if (episode->GetEpisode() == gmMetaGameEpisodeData::c_noEpisode) episode->SetEpisode(0);
  // No level of the sample disc frees the sidekick yet (a boss's defeat does): it comes along from the start.
  gmMetaGame::GetProgressData()->SetSidekickAvailable(true);
  // The request counts for one pass only; the front end shows again the next time round.
  gmUIPreGame::s_ReloadLevel = false;
  return result;
}

int shGameShell::RunGame() {
  using namespace shGameShellImpl;
  m_gameContext = Context_Game;
  // The front end may have left another scheme current, so the game's is selected before the game
  // is made.
  shSetCurrentRenderScheme(m_gameRenderScheme);
  gmGame* game = Make(s_executors.game, &MakeGame);
  SetCommandMode(kCommandModeGame);
  game->Startup();
  game->Execute();
  const int result = game->GetExecutionState();
  game->Shutdown();
  delete game;
  SetCommandMode(kCommandModeNone);
  m_gameContext = Context_None;
  return result;
}

// Its execution state is not read, since the loop has already decided to end when this runs.
void shGameShell::RunPostGameUI() {
  using namespace shGameShellImpl;
  if (!m_runUIPostGame) return;
  gmUIPostGame* postGame = Make(s_executors.postGame, &MakePostGame);
  shSetCurrentRenderScheme(m_uiRenderScheme);
  m_gameContext = Context_PostGame;
  SetCommandMode(kCommandModeUI);
  postGame->Startup();
  postGame->Execute();
  postGame->Shutdown();
  SetCommandMode(kCommandModeNone);
  m_gameContext = Context_None;
  delete postGame;
}

// Does nothing when there is no input manager.
void shGameShell::SetCommandMode(int mode) {
  if (gmInputManager* input = gmInputManager::GetInstance()) input->SetCommandMode(mode);
}
