// The meta game: the game's progress (episodes, characters, Gizmites, collectibles) with its last-save
// snapshot, the play time, the static tuning read from "MetaGame.tdb", and the small state machine that runs
// around an episode: playing, the mission's end, credits and bonus movie, back to the main menu or the
// intro, or a restart at the last warp gate. Static members only; started once by the shell.
#pragma once
#include "foundation/support/QOR_String.h"

class gmMetaGameBonusModifiers;
class gmMetaGameEpisodeData;
class gmMetaGameProgressData;
class gmMetaGameStaticData;
class gmMetaGameStatistics;

// Set when the world objects are to put the incidental props back as they were (read by the world objects).
extern bool g_gmResetIncidentals;
// Set when the level restarts at the last warp gate, which then starts open.
extern bool g_hackStartWarpGateOpen;

class gmMetaGame {
 public:
  enum State : int {
    State_StartPlaying = 0,
    State_Playing = 1,
    State_MissionOver = 2,
    State_Credits = 3,
    State_BonusMovie = 4,
    State_FadeToMainMenu = 5,
    State_LeaveForIntro = 6,
    State_Left = 7,
    State_ReturnToWarpGate = 8,
  };
  static constexpr int c_noState = -1;
  static constexpr int c_finalEpisode = 7;

  // The front end, which lives above the game flow: registered by the shell. Each call may be left empty.
  struct FrontEnd {
    // The pre-game UI exists.
    bool (*isRunning)() = nullptr;
    // The front end plays an HQ message.
    void (*playHQComm)() = nullptr;
    // The shell runs the intro next.
    void (*runIntro)() = nullptr;
    // The screen the pre-game menus open next.
    void (*setNextScreen)(const char* screen) = nullptr;
  };
  static void SetFrontEnd(const FrontEnd& frontEnd) { s_frontEnd = frontEnd; }

  // State 0, episode 0 and every record cleared, then the static data read; the sound layer's hooks into
  // the meta game filled.
  static void Startup();
  static void Shutdown();
  static bool GetStarted() { return s_started; }

  // The state machine, once per game frame while the game is not ending; nothing while a pause is in force.
  // A state outside 0 to 8 stops the program.
  static void Update(float dt);
  // Sets the state and runs what entering it does.
  static void SetCurrentState(int state);
  static int GetCurrentState() { return m_state; }

  static unsigned int GetGameMode() { return m_gameMode; }
  static void SetGameMode(unsigned int mode) { m_gameMode = mode; }

  static gmMetaGameStaticData* GetStaticData();
  static gmMetaGameProgressData* GetProgressData();
  static gmMetaGameEpisodeData* GetEpisodeData();
  static gmMetaGameBonusModifiers* GetBonusModifiers();
  static gmMetaGameStatistics* GetStatistics();
  // The snapshot taken, and the progress put back from it.
  static void SynchroniseLastSave();
  static void RestoreLastSave();
  static gmMetaGameProgressData* GetLastSavedProgressData();

  // The episode's mission afresh; with `restart` also playing again (state 1, status 0, the HUD whole and
  // the letterbox bars out).
  static void ResetEpisode(bool restart);
  // Game mode 0, state 0, and the game asked to end the episode.
  static void ExitEpisode();

  // The front end as registered: whether it runs, and its HQ message.
  static bool IsFrontEndRunning();
  static void PlayHQCommInFrontEnd();
  // Stops the program after one debug line naming the call and the index it could not take.
  [[noreturn]] static void FatalIndex(const char* call, const char* what, int value);

 private:
  static void RunState(int state, bool fromUpdate, float dt);
  static void CheckState(int state, const char* call);

  static int m_state;
  static unsigned int m_gameMode;
  static bool s_started;
  static FrontEnd s_frontEnd;
};
