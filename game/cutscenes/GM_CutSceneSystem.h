// The level's cinema director: owns the level's cut-scene scripts and registered movies, queues cinemas
// (a movie or a game event, after a delay), runs the scripts once a frame, switches the HUD and input into
// cut-scene mode and back, and chooses the HQ message the pause menu may replay.
#pragma once
#include <memory>
#include <string>
#include <vector>

class gmCutSceneEvent;
class gmCutSceneScript;
class gmEvent;
class gmHQCommLink;
class pkFilenameParser;
class pkSerialiser;

class gmCutSceneSystem {
 public:
  // What a queued cinema is.
  enum gmCutSceneType : int { Type_None = 0, Type_Movie = 1, Type_Event = 2, Type_Nothing = 3 };
  // The "cutScenes" configuration values: nothing loaded, all, no movies, no "HQ_" events.
  static constexpr int c_configOff = 0;
  static constexpr int c_configPlay = 1;
  static constexpr int c_configNoMovies = 2;
  static constexpr int c_configNoHQ = 3;
  // HUD component masks: in a cut scene, and after it.
  static constexpr unsigned short c_hudCutScene = 0x90;
  static constexpr unsigned short c_hudGame = 0x37F;
  // Input command modes: in a cut scene, and in the game.
  static constexpr int c_commandModeCutScene = 3;
  static constexpr int c_commandModeGame = 2;
  static constexpr const char* c_startEventName = "CutSceneStartEvent";
  static constexpr const char* c_cinemaDirectory = "Cinema/";
  static constexpr const char* c_playlistBlock = "CinemaPlaylist";
  static constexpr const char* c_moviePrefix = "FMV_";
  // A movie base name ending so is played in the variant of the playable character.
  static constexpr const char* c_heliantMarker = "#Heliant";
  static constexpr const char* c_movieExtensionPss = ".pss";
  static constexpr const char* c_movieExtensionM2v = ".m2v";
  // Registered in every level after the playlist's movies.
  static constexpr const char* c_creditsMovie = "FMV/CG/MISC/Credits.pss";

  // Makes the instance when there is none, reads the playlist, registers "CutSceneStartEvent".
  static void Startup();
  // Deletes the instance with its scripts and movie events; the messages are cleared.
  static void Shutdown();
  static bool IsStarted();
  static void Update(float dt);

  static void TriggerCinema(const std::string& name, int type, float delay);
  static void SetCutSceneActive(bool active);
  // A cut scene runs, or a movie is queued.
  static bool IsCutSceneActive();
  static bool IsFMVPlaybackPending();
  static bool IsFMVPlaying();
  static bool AllowHeliantToFreeLook();
  static int GetConfigSetting();
  static int GetNumScripts();
  static gmCutSceneScript* GetScript(int index);
  static void AddToAutoPlayList(gmCutSceneScript* script);
  static void NextAutoPlayScript();
  static int GetAutoPlayIndex();

  static void SetActiveHQComm(gmHQCommLink* link);
  static void ClearActiveHQComm();
  static bool AllowHQCommPlayback();
  static void PlaybackHQComm();
  static gmHQCommLink* GetActiveHQComm();
  static void Resume();

  // The level's playlist and scripts.
  static void LoadCinemaPlaylist();
  static void SerialiseCinemaPlaylist(pkSerialiser& serialiser);
  static void LoadInternal();
  static void LoadScript(const pkFilenameParser& file);
  // One movie as the event "FMV_" + its base name; another extension is ignored.
  static void RegisterFMV(const pkFilenameParser& file);
  static int GetNumMovieEvents();
  static const gmCutSceneEvent* GetMovieEvent(int index);

  // A skip taken by one script in this update: every script running in it takes the skip, even once the
  // first one's end has ended the cut scene.
  static void NoteSkipTaken() { s_skipTaken = true; }
  static bool IsSkipTaken() { return s_skipTaken; }

  // What the script loaders report; nothing in the game shows them.
  static void AddMessage(const std::string& message);
  static const std::vector<std::string>& GetMessages();
  static void SetCompileErrorFound();
  static bool IsCompileErrorFound();

  // The callbacks of "CutSceneStartEvent" and of the movie events.
  void TriggerCinemaEventCallback(gmEvent* event);
  void TriggerEventCallBack_PlayCG(gmEvent* event);

  ~gmCutSceneSystem();

 private:
  struct Data;
  friend struct gmCutSceneSystemTesting;

  gmCutSceneSystem();
  static void Fire(int type, const std::string& name);
  static void DeleteStaticData();

  static gmCutSceneSystem* s_instance;
  static Data* s_data;
  static bool m_cutsceneActive;
  static bool m_compileErrorFound;
  static bool s_skipTaken;
};
