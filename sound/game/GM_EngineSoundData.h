// One playable character's engine-sound tuning, read from its text file: the sound names of the idle,
// off-throttle and on-throttle tones, and the linear volume ramps (over throttle and over revs) and pitch
// ramps (over revs) of each of the three channels.
#pragma once
#include "foundation/support/QOR_String.h"
#include "sound/game/GM_SoundID.h"

class pkSerialiser;

class gmEngineSoundData {
 public:
  enum Channel { Channel_Idle = 0, Channel_OffThrottle = 1, Channel_OnThrottle = 2, Channel_Count = 3 };

  // One channel's ramps: volume at zero and at full throttle (y), at minimum and at maximum revs (x), and
  // the pitch at minimum and at maximum revs.
  struct Ramps {
    float yMinVolume = 0.0f;
    float yMaxVolume = 0.0f;
    float xMinVolume = 0.0f;
    float xMaxVolume = 0.0f;
    float xMinFreq = 0.0f;
    float xMaxFreq = 0.0f;
  };

  // The longest damping buffer a file may ask for.
  static constexpr int kMaximumDampingBufferSize = 4096;

  gmEngineSoundData();

  // False when the file cannot be opened (the record keeps its defaults). Damaged content is fatal.
  bool Load(const char* fileName);
  // The same over a serialiser already open on the file's content.
  void Load(pkSerialiser& serialiser, const char* fileName);

  int GetVersion() const { return m_version; }
  const qorString& GetEngineType() const { return m_engineType; }
  const qorString& GetChannelName(Channel channel) const { return m_channelName[channel]; }
  // 0 (no sound) when the channel's name is not a sound ID name.
  gmSoundID GetSoundID(Channel channel) const { return m_soundID[channel]; }
  int GetDampingBufferSize() const { return m_dampingBufferSize; }
  const Ramps& GetRamps(Channel channel) const { return m_ramps[channel]; }

 private:
  void LookUpSoundIDs(const char* fileName);

  int m_version;
  qorString m_engineType;
  qorString m_channelName[Channel_Count];
  gmSoundID m_soundID[Channel_Count];
  int m_dampingBufferSize;
  Ramps m_ramps[Channel_Count];
};
