// Plays the game's music: the tracks of a music style file, plain stereo or four stereo layers of rising
// intensity faded as the threat around the player changes (or on request), track changes with a fade-out
// and fade-in, stings over the music on a second stream with ducking, pauses, and closing the streams while
// the disc is needed elsewhere.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "sound/game/GM_SoundID.h"

#include <vector>

class gmEvent;
template <class T>
class gmEventCallback;
class gmStream;
class pkSerialiser;

class gmMusicManager {
 public:
  // The left channel of a stereo layer of the interactive stream; the right is the next one.
  enum MusicLevel { Silence = -1, Level_1 = 0, Level_2 = 2, Level_3 = 4, Level_4 = 6 };
  static constexpr int kNoQueuedLevel = 8;
  enum MusicMode { Manual = 0, Auto = 1 };
  enum PauseType { PauseType_Music = 1, PauseType_Sting = 2, PauseType_Both = 3 };
  // Game states the manager is initialised for; every other value is an episode.
  static constexpr int kFrontEndState = 0;
  static constexpr int kIntroState = -1;

  static constexpr int kChannelCount = 8;
  static constexpr int kMusicBufferSize = 8192;
  static constexpr int kStingBufferSize = 16384;
  static constexpr int kStingChannels = 2;

  static constexpr const char* c_styleBinaryName = "musicstyle.bt";
  static constexpr const char* c_styleTextName = "musicstyle.txt";
  static constexpr const char* c_frontEndDirectory = "userinterface/";
  static constexpr const char* c_introDirectory = "userinterface//uidata//intro/";
  static constexpr const char* c_nextTrackEventName = "NextMusicTrack";
  static constexpr const char* c_previousTrackEventName = "PreviousMusicTrack";

  // Loudness of each channel's layer before the track's volume, by channel.
  static const float c_musicLevelVolume[kChannelCount];
  static const float c_musicLevelVolume_EasterIsland[kChannelCount];

  struct Track {
    qorString name;
    float crossfadeTime = 0.0f;
    float volume = 0.0f;
    bool interactive = false;
  };

  // A second start-up, or a shut-down without one, stops the program.
  static void Startup();
  static void Shutdown();
  static gmMusicManager* Instance() { return s_instance; }

  void Initialise(int gameState);
  void Resume(int gameState);
  void Uninitialise();
  void Suspend();
  void Update(float dt);

  void CloseMusicForEEAccess();
  void RestoreMusicAfterFMV();
  void OpenStreams(int track);
  void SetMusicMode(MusicMode mode) { m_mode = mode; }
  // A negative time takes the track's crossfade time.
  void Switch(int level, float time);
  void SwitchToTrack(int track);
  void PauseMusic(bool pause, int type, int delayFrames);
  void PlaySting(gmSoundID id, bool duck);
  void StopSting(bool force);
  bool IsStingPlaying() const { return m_stingPlaying; }
  void ApplyMasterVolumeChanges();
  void ApplyTemporaryVolumeChanges();
  void RestoreTemporaryVolumeChanges();

  // Reads a style file's "Music" block into the tracks; bad values stop the program, naming the file.
  void ReadStyle(pkSerialiser& serialiser, const char* fileName);

  void CallbackNextTrack(gmEvent* event);
  void CallbackPreviousTrack(gmEvent* event);

  // Frames the update only counts down (the meta game writes it).
  int m_holdFrames;

  // What the manager is doing, for the sound system, the zones and the tests.
  MusicMode GetMusicMode() const { return m_mode; }
  int GetCurrentLevel() const { return m_currentLevel; }
  int GetTargetLevel() const { return m_targetLevel; }
  int GetQueuedLevel() const { return m_queuedLevel; }
  bool IsLayerFading() const { return m_layerFading; }
  float GetFadeDuration() const { return m_fadeDuration; }
  bool IsPlaying() const { return m_playing; }
  bool IsReady() const { return m_ready; }
  bool IsPaused() const { return m_paused; }
  bool IsSuspended() const { return m_suspended; }
  int GetCurrentTrack() const { return m_currentTrack; }
  int GetTrackCount() const { return static_cast<int>(m_tracks.size()); }
  const Track& GetTrack(int index) const { return *m_tracks[static_cast<std::size_t>(index)]; }
  bool IsTrackChangePending() const { return m_trackChangePending; }
  float GetChannelLoudness(int channel) const { return m_channelLoudness[channel]; }
  float GetTemporaryScale() const { return m_temporaryScale; }
  int GetMinIntensity() const { return m_minIntensity; }
  int GetStartIntensity() const { return m_startIntensity; }
  float GetLevelDropTimer() const { return m_levelDropTimer; }
  gmStream& GetMusicStream() const { return *m_musicStream; }
  gmStream& GetStingStream() const { return *m_stingStream; }

 private:
  gmMusicManager();
  ~gmMusicManager();
  gmMusicManager(const gmMusicManager&) = delete;
  gmMusicManager& operator=(const gmMusicManager&) = delete;

  bool InEpisode() const { return m_gameState != kFrontEndState && m_gameState != kIntroState; }
  const Track* CurrentTrack() const;
  float LayerVolume(int level) const;
  void SetLayer(int level, float loudness);
  // Every channel at `loudness` (or its recorded loudness when negative) times the temporary scale, pans
  // alternating left and right.
  void SetAllChannels(float loudness);
  void BindCallbacks(bool bind);
  void DeleteTracks();
  void OpenStyle(const qorString& directory);
  void StartLayerFade(int level, float duration);
  void UpdateLayerFade(float dt);
  void UpdateTrackChange(float dt);
  void CutToNewTrack();
  void UpdateAutomatic(float dt);
  int CalculateIntensityLevel();
  // `rangeScale` widens or narrows the range within which creatures count.
  void ScanThreats(float rangeScale);
  void UpdateSting();

  // Threat counters of the last scan.
  int m_flag20Count;
  int m_seesPlayerCount;
  int m_visibleThreatCount;
  int m_consideredCount;
  int m_inRangeCount;
  int m_flag8Count;
  std::vector<void*> m_lineOfSightCandidates;
  int m_scanIndex;
  int m_scanCountdown;
  mlVector3D m_playerPosition;
  float m_playerVehicleSpeed;
  float m_levelDropTimer;
  gmEventCallback<gmMusicManager>* m_nextTrackCallback;
  gmEventCallback<gmMusicManager>* m_previousTrackCallback;

  gmStream* m_musicStream;
  float m_channelLoudness[kChannelCount];
  float m_fadeOutDuration;
  float m_fadeOutReciprocal;
  float m_fadeDuration;
  float m_fadeReciprocal;
  float m_fadeCountdown;
  MusicMode m_mode;
  int m_currentLevel;
  int m_targetLevel;
  int m_queuedLevel;
  int m_minIntensity;
  int m_startIntensity;
  bool m_playing;
  bool m_ready;
  bool m_paused;
  bool m_layerFading;
  bool m_suspended;
  int m_gameState;

  gmStream* m_stingStream;
  bool m_stingPlaying;
  int m_stingStartGrace;
  int m_stingEndCounter;

  std::vector<Track*> m_tracks;
  int m_currentTrack;
  bool m_trackChangePending;
  int m_newTrack;
  float m_trackChangeTimer;
  float m_trackFadeRate;
  int m_trackStartHold;

  const float* m_levelVolumes;
  float m_temporaryScale;
  bool m_temporaryApplied;
  bool m_temporaryReapply;
  float m_savedEffectsVolume;

  int m_pendingPauseDelay;
  bool m_pendingPause;
  int m_pendingPauseType;

  static gmMusicManager* s_instance;
};
