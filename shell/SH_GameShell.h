// The game shell: the program's life after the platform start-up. It starts the shell services (the game
// configuration, localisation, the string table) and the systems object, runs the top-level modes in turn as
// executors (intro, front end, game, post-game) by their results, and takes everything down at the end.
#pragma once

class gmStringTable;
class gxRenderScheme;
class shRandom;
class shVersionManager;
class utExecutionProfiler;
class utMemoryProfile;

class shGameShell {
 public:
  // The executor that runs: -1 none, 0 intro, 1 pre-game, 2 game, 3 post-game.
  enum GameContext {
    Context_None = -1,
    Context_Intro = 0,
    Context_PreGame = 1,
    Context_Game = 2,
    Context_PostGame = 3
  };

  // Run switches on, context -1, not started; registers the instance and makes the random service.
  shGameShell();
  // A shell still started is fatal.
  virtual ~shGameShell();
  virtual void PlatformPreStartup() = 0;
  virtual void PlatformPostStartup() = 0;
  virtual void PlatformPreShutdown() = 0;
  virtual void PlatformPostShutdown() = 0;
  // Both scheme pointers null.
  virtual void InitialiseRenderSchemes();
  virtual void DeallocateRenderSchemes();

  shGameShell(const shGameShell&) = delete;
  shGameShell& operator=(const shGameShell&) = delete;

  static shGameShell* GetInstance() { return s_instance; }
  int GetGameContext() const { return m_gameContext; }

  // The whole program; returns when it is to end.
  void ExecuteGame();
  // The shell services: version manager, memory profile, "/configs/0_defs.tmd", localisation, the string
  // table. Starting a started shell is fatal.
  void Startup();
  // Their end; a shell not started is fatal.
  void Shutdown();
  // The executor loop (step 9 of ExecuteGame), from the run switches read: returns when no mode runs next.
  void RunExecutors();
  // Reads the five run switches from the configuration.
  void ReadRunSwitches();
  // The program's "--no-intro": runs that need the level at once (the tests of the level and its road) keep
  // the intro off whatever "runUIIntro" says.
  static void KeepIntroOff(bool off) { s_keepIntroOff = off; }
  // Each runs its mode when its switch is on and returns its result, else 1.
  int RunIntroUI();
  int RunPreGameUI();

  bool IsStarted() const { return m_started; }
  gxRenderScheme* GetUIRenderScheme() const { return m_uiRenderScheme; }
  gxRenderScheme* GetGameRenderScheme() const { return m_gameRenderScheme; }

 protected:
  gxRenderScheme* m_uiRenderScheme = nullptr;
  gxRenderScheme* m_gameRenderScheme = nullptr;

 private:
  // The game executor (when "runInGame" is on) and the post-game UI (when "runUIPostGame" is on).
  int RunGame();
  void RunPostGameUI();
  void SetCommandMode(int mode);

  static shGameShell* s_instance;
  static bool s_keepIntroOff;

  bool m_runMonkeyEnable = true;
  bool m_runUIIntro = true;
  bool m_runUIPreGame = true;
  bool m_runInGame = true;
  bool m_runUIPostGame = true;
  int m_word = 0;
  shVersionManager* m_versionManager = nullptr;
  shRandom* m_random = nullptr;
  utMemoryProfile* m_memoryProfile = nullptr;
  utExecutionProfiler* m_executionProfiler = nullptr;
  bool m_started = false;
  int m_gameContext = Context_None;
  gmStringTable* m_stringTable = nullptr;
};
