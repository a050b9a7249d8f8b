// The calls the game sound system makes into its sub-systems and into the game above it: filled in at
// start-up by the sub-systems (sound list, players, zones, music, level sound, engine sound, ambience) and by
// the game layer (options, meta game, players' cameras). A hook left empty is skipped.
#pragma once
#include "foundation/support/QOR_String.h"

class gmSoundSystem3;

// What the sound system calls for one sub-system bit.
struct gmSoundSubSystemCalls {
  void (*startup)() = nullptr;
  void (*shutdown)() = nullptr;
  void (*suspend)() = nullptr;
  void (*resume)() = nullptr;
  void (*update)(float dt) = nullptr;
};

struct gmSoundSystemHooks {
  // The sound mode option (0 off, 1 mono, 2 stereo, 3 surround); without it the mode is left as it is.
  int (*getSoundMode)() = nullptr;
  // The meta game's current state (1: an episode is being played); 0 without it.
  int (*getMetaGameState)() = nullptr;
  // The current episode's mission status (2: lost); -1 without it.
  int (*getMissionStatus)() = nullptr;
  // The current episode's data directory, for reloading its sound level after the hub.
  qorString (*getEpisodeDirectoryName)() = nullptr;
  // Puts each player's listener at its camera (PositionMicrophone with the player's id).
  void (*placeListeners)(gmSoundSystem3& system) = nullptr;

  // Pauses (true) or unpauses every 3-D and immediate voice in use.
  void (*pauseAllVoices)(bool pause) = nullptr;
  void (*loadSoundLevel)(const qorString& directory, bool reload) = nullptr;
  void (*loadBatch)(int batch, bool characters, bool asynchronous) = nullptr;

  void (*zonesStopUpdating)(bool stop) = nullptr;
  void (*loopingMuteSounds)(bool mute, int frames) = nullptr;
  void (*oneShotMuteSounds)(bool mute) = nullptr;

  void (*musicSetHoldOff)(int frames) = nullptr;
  void (*musicCloseForEEAccess)() = nullptr;
  void (*musicRestoreAfterFMV)() = nullptr;
  void (*musicRestoreTemporaryVolumeChanges)() = nullptr;
  void (*musicPause)(bool pause, int fade, int direction) = nullptr;
  void (*musicUninitialise)() = nullptr;
};
