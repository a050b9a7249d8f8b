// The game's one front end to the sound library: starts it and its device, owns the listeners and the
// digital effect, applies the sound mode, mutes and pauses effects, and switches, suspends and updates
// the game's sound sub-systems by bit masks. With the library switched off the game side keeps running.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "sound/game/GM_SoundSystemHooks.h"

#include <cstdint>

class auAudioDeviceBase;
class auAudioDeviceExtension_DolbySurroundController;
class auDigitalFx;
class auMicrophone3D;
class auVoice3D;
class auVoiceImmediate;
class mlTransform;

// Sub-system bits; 64 and 256 are not used.
enum gmSoundSubSystem : unsigned int {
  gmSoundSubSystem_SoundProperties = 1,
  gmSoundSubSystem_OneShotPlayer = 2,
  gmSoundSubSystem_SoundZones = 4,
  gmSoundSubSystem_LoopingPlayer = 8,
  gmSoundSubSystem_Music = 16,
  gmSoundSubSystem_LevelInfo = 32,
  gmSoundSubSystem_EngineSoundData = 128,
  gmSoundSubSystem_Ambience = 512,
  // What the front end needs; everything of a level; what a level adds to the front end's set.
  gmSoundSubSystem_FrontEnd = 27,
  gmSoundSubSystem_Level = 703,
  gmSoundSubSystem_LevelOnly = 676,
};

// False when the sound mode is off: sound nodes then start no voices.
extern bool g_playSounds;

class gmSoundSystem3 {
 public:
  enum SoundPauseState { SoundPauseState_None = 0, SoundPauseState_Movie = 1, SoundPauseState_Game = 2 };
  enum SoundMode { SoundMode_Off = 0, SoundMode_Mono = 1, SoundMode_Stereo = 2, SoundMode_Surround = 3 };
  static constexpr int kMicrophoneCount = 2;

  // Starts the library and its device at the frame rate and opens "sounde.zip" (once; a second call does
  // nothing).
  static void Startup(float frameRate);
  // The game's library settings, the surround controller and the front end's sub-systems.
  static void PostStartup();
  static void Shutdown();
  static gmSoundSystem3* Instance() { return s_soundSystemInstance; }

  // The hooks into the sub-systems and the game; the calls of one sub-system bit.
  static gmSoundSystemHooks& Hooks();
  static void SetSubSystemCalls(gmSoundSubSystem bit, const gmSoundSubSystemCalls& calls);

  // The frame bracket: the library's enable switch follows the disable counter only here.
  static void BeginFrame();
  static void EndFrame();
  // Opens a frame bracket unless the device is inside one already; true when it did (EndFrame closes it).
  static bool BeginFrameIfOutside();
  static bool IsWarblixEnabled() { return s_isWarblixEnabled; }
  static auAudioDeviceBase* GetAudioDevice() { return s_audioDevice; }

  static void ActivateSubSystems(unsigned int mask);
  static void DeactivateSubSystems(unsigned int mask);
  static void SuspendSubSystems(unsigned int mask);
  static void ResumeSubSystems(unsigned int mask, bool loadFirstBatch);
  static unsigned int GetStartedSubSystems() { return s_startedSubSystems; }
  void ResetCoreSoundSystemComponents();

  // Listeners 0 and 1.
  static void CreateMicrophone(int index);
  static void DestroyMicrophone(int index);
  static void ResetMicrophone(int index);
  static auMicrophone3D* GetMicrophone(int index);
  void PositionMicrophone(const mlTransform& transform, int index);
  static mlVector3D GetMicrophonePosition(int index);
  static mlQuaternion GetMicrophoneOrientation(int index);
  // A point as far from listener `index` as `position`, straight ahead of it, so that it is not panned.
  mlVector3D GetNoPanSoundOffsetPosition(const mlVector3D& position, int index);

  // Null while the library is off.
  static auVoice3D* CreateVoice3D(unsigned int attributes);
  static void DeleteVoice3D(auVoice3D* voice);
  static auVoiceImmediate* CreateVoiceImmediate(unsigned int attributes);
  static void DeleteVoiceImmediate(auVoiceImmediate* voice);

  static void CreateDigitalEffects(const char* name);
  static void DestroyDigitalEffects();
  static void SetDigitalEffects(const qorString& name);
  static void SetDigitalEffectsReturnLevel(float level);
  static void SetAllDigitalEffectsParameters(float returnLevel, float delay, float feedback);
  static bool IsDigitalEffectsCreated();

  // Switches every library call off for `frames` whole frames from the end of the current bracket.
  void DisableWarblix(int frames) { m_libraryDisableCounter = frames; }
  static void SetSoundMode(int mode);
  // frames > 0: unmute after that many updates; -1: until told otherwise.
  void MuteSFX(bool mute, int frames);
  bool IsSFXMuted() const { return m_effectsMuteCounter != 0; }
  void Pause(SoundPauseState state);
  void UnPause(SoundPauseState state);
  SoundPauseState GetPauseState() const { return m_pauseState; }
  void TraceSoundMemoryStats() {}

  // Once per game frame, inside the frame bracket.
  void Update(float dt);

 private:
  gmSoundSystem3();

  struct MicrophoneProperties {
    mlVector3D position;
    mlQuaternion orientation;
  };
  struct ZipArchiveNames;

  bool m_hasPreviousMicrophonePosition;
  bool m_noPanOffsetComputed;
  mlVector3D m_noPanOffsetPosition;
  bool m_musicUpdateEnabled;
  int m_libraryDisableCounter;
  SoundPauseState m_pauseState;
  int m_effectsMuteCounter;

  static gmSoundSystem3* s_soundSystemInstance;
  static auAudioDeviceBase* s_audioDevice;
  static auMicrophone3D* s_microphone[kMicrophoneCount];
  static MicrophoneProperties* s_micProperties[kMicrophoneCount];
  static auDigitalFx* s_digitalEffects;
  static auAudioDeviceExtension_DolbySurroundController* s_DolbyPL2;
  static ZipArchiveNames* s_soundZipArchive;
  static unsigned int s_startedSubSystems;
  static bool s_isWarblixEnabled;

  friend void gmSoundSystem3_ResetForTesting();
};
