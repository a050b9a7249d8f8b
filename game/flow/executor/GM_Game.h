// The game executor: plays one level. Its start-up builds, in named construction phases, every manager that
// lives as long as the level, under a loading screen; its frame updates and draws them in a fixed order,
// takes pauses a frame after they are asked for, runs the hub and ends with a fade to black; its shutdown
// takes them down again in its own order.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/flow/executor/GM_Executor.h"
#include "sound/game/GM_EventCallback.h"

#include <string>

class gmEvent;
class gmGameTime;
class gmLetterboxBars;
class gmLevelManager;
class gmModelArchive;
class gmSceneTreeManager;
class gmSubScene;
class gmScreenFader;
class gmUIInGame;
class gmViewManager;
class gxScene;
class gxShaderContextSourceBase;
class reCarPhysicsManager;

class gmGame : public gmExecutor {
 public:
  enum PauseState : int {
    PauseState_None = 0,
    PauseState_InGameScreen = 1,
    PauseState_Movie = 2,
    PauseState_UI = 3,
  };

  // The display-list memory of a level, and of episode 7's.
  static constexpr int c_displayListMemory = 307200;
  static constexpr int c_displayListMemoryEpisode7 = 512000;
  // The warp tunnel's start argument.
  static constexpr int c_warpEffectArena = 20971520;
  // Sound sub-systems of a level, and those cleared at its end.
  static constexpr unsigned int c_levelSoundSubSystems = 0x2BF;
  static constexpr unsigned int c_levelSoundSubSystemsCleared = 0x2A4;
  static constexpr float c_exitFadeSeconds = 0.5f;
  static constexpr float c_entryFadeSeconds = 0.5f;

  // The hub's front end, which lives above the game flow: registered by the shell. `run` starts the pre-game
  // over the level, runs it to its end and shuts it down; true when it asked for a level reload or the intro.
  // The hub's pre-game executor, which the shell makes: `start` creates it and starts it in game mode,
  // `execute` runs its frame loop to the end, `finish` shuts it down and deletes it and says whether the hub
  // asked for a level reload or the intro.
  struct PreGame {
    void* (*start)(void* context) = nullptr;
    void (*execute)(void* preGame) = nullptr;
    bool (*finish)(void* preGame) = nullptr;
    void* context = nullptr;
  };
  static void SetPreGame(const PreGame& preGame);

  gmGame();
  ~gmGame() override;

  static gmGame* GetInstance() { return s_instance; }

  void Startup() override;
  void Shutdown() override;
  bool Update() override;
  void Render() override;

  void Startup1();
  void Startup2();
  void Startup3();
  void Startup_EffectsManagementPhaseOne();
  // (Re)makes the creature effects' downsampled screens after the scene tree's texture region.
  void CreateDownsampleSurfaces();

  // The loading screen: the warp tunnel over the memory-resident archives, or the loading bar when
  // "warpGateTransition" is off. Starting it while it shows, or stopping it while none shows, does nothing.
  static void StartWarpGateTransition();
  static void StopWarpGateTransition();
  static bool IsWarpGateTransitionRunning() { return s_warpGateTransitionRunning; }

  // False while a pause is in force or a change is pending; the pause starts with the next update.
  bool Pause(PauseState kind);
  // False while a change is pending or another kind is in force.
  bool UnPause(PauseState kind);
  // Asks for the hub.
  void Suspend() { m_hubRequested = true; }
  // The hub as a nested front end, run from the update.
  void RunHQ();

  void RequestAutosave();
  void AutosaveCallback(gmEvent* event);
  // Exit state 4 and the episode ended.
  void EndDemo(gmEvent* event);
  // Set by the meta game when it ends the episode.
  void RequestExit() { m_exitRequested = true; }

  // Frames simulated while running; the drawing layer reads it as g_gmHackSimulationFrameCounter.
  int GetSimulationFrameCounter() const { return m_simulationFrameCounter; }
  gxShaderContextSourceBase* GetShaderContextSource() const { return m_shaderContextSource; }
  // The world's +Z; with planetary gravity, away from the world's origin (+Z at the origin).
  mlVector3D GetUpVector(const mlVector3D& position) const;
  void SetPlanetaryGravity(bool on) { m_planetaryGravity = on; }
  void GoToScreen(const std::string& name);

  PauseState GetPauseState() const { return m_pauseState; }
  bool IsPauseChangePending() const { return m_pauseChangePending; }
  bool IsExitRequested() const { return m_exitRequested; }
  bool IsExiting() const { return m_exiting; }
  bool IsHubRequested() const { return m_hubRequested; }
  bool IsStarted() const { return m_started; }
  State GetExitState() const { return m_exitState; }
  float GetTimeStep() const { return m_timeStep; }
  // The scales in force: views and cameras, simulation, sound and play time.
  float GetViewTimeScale() const { return m_viewTimeScale; }
  float GetSimulationTimeScale() const { return m_simulationTimeScale; }
  float GetSoundTimeScale() const { return m_soundTimeScale; }
  // Copied over the scales in force at the start of the next update.
  void SetPendingViewTimeScale(float scale) { m_pendingViewTimeScale = scale; }
  void SetPendingSimulationTimeScale(float scale) { m_pendingSimulationTimeScale = scale; }
  void SetPendingSoundTimeScale(float scale) { m_pendingSoundTimeScale = scale; }
  float GetPendingViewTimeScale() const { return m_pendingViewTimeScale; }
  float GetPendingSimulationTimeScale() const { return m_pendingSimulationTimeScale; }

  // The sub-scenes whose surfaces each render updates before the views (not owned), in slot order: a removed
  // one frees its slot for the next added. A sub-scene added twice is kept once; a fifth stops the program.
  static constexpr int c_maxSubScenes = 4;
  void AddSubScene(gmSubScene* subScene);
  void RemoveSubScene(gmSubScene* subScene);

  gxScene* GetScene() const { return m_scene; }
  gmViewManager* GetViewManager() const { return m_viewManager; }
  gmUIInGame* GetUI() const { return m_ui; }
  gmLevelManager* GetLevelManager() const { return m_levelManager; }
  gmSceneTreeManager* GetSceneTreeManager() const { return m_sceneTreeManager; }

  // Play time counted against the demo's limit.
  static float GetElapsedTimePlaying() { return s_elapsedTimePlaying; }
  static void SetElapsedTimePlaying(float seconds) { s_elapsedTimePlaying = seconds; }

 private:
  bool IsRunning() const { return m_pauseState == PauseState_None && !m_exiting; }
  void EndPlay();
  void DemoLimits(float soundTime);

  State m_exitState = State_Finished;
  bool m_hubRequested = false;
  bool m_started = false;
  gxScene* m_scene = nullptr;
  gmUIInGame* m_ui = nullptr;
  PauseState m_pauseState = PauseState_None;
  PauseState m_requestedPauseState = PauseState_None;
  bool m_pauseChangePending = false;
  gmSceneTreeManager* m_sceneTreeManager = nullptr;
  gmLevelManager* m_levelManager = nullptr;
  gmModelArchive* m_modelArchive = nullptr;
  gmViewManager* m_viewManager = nullptr;
  gmSubScene* m_subScenes[c_maxSubScenes] = {};
  reCarPhysicsManager* m_carPhysicsManager = nullptr;
  float m_timeStep = 0.0f;
  float m_viewTimeScale = 1.0f;
  float m_simulationTimeScale = 1.0f;
  float m_soundTimeScale = 1.0f;
  float m_pendingViewTimeScale = 1.0f;
  float m_pendingSimulationTimeScale = 1.0f;
  float m_pendingSoundTimeScale = 1.0f;
  int m_simulationFrameCounter = 0;
  // Shows the simulation frame counter to the shaders.
  gxShaderContextSourceBase* m_shaderContextSource = nullptr;
  gmScreenFader* m_fader = nullptr;
  gmLetterboxBars* m_letterbox = nullptr;
  gmGameTime* m_gameClock = nullptr;
  bool m_exitRequested = false;
  bool m_exiting = false;
  bool m_planetaryGravity = false;
  bool m_hubEndedEpisode = false;
  gmEventCallback<gmGame> m_autosaveCallback;
  gmEventCallback<gmGame> m_demoEndCallback;

  static gmGame* s_instance;
  static PreGame s_preGame;
  static bool s_warpGateTransitionRunning;
  static float s_elapsedTimePlaying;
};
