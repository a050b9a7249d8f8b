// One music stream of the game: owns a stream of the sound library and scales its loudness by the
// player's volume option for what it plays (its stem).
#pragma once
#include "foundation/support/QOR_String.h"

#include <vector>

class auMusicStream;

class gmStream {
 public:
  // Extensions a stream name keeps; any other name gains ".ms".
  static constexpr const char* c_streamExtension = ".ms";

  gmStream(int bufferSize, int channels);
  ~gmStream();
  gmStream(const gmStream&) = delete;
  gmStream& operator=(const gmStream&) = delete;

  // "sound/english/" goes in front when inLanguageDirectory is set.
  void Open(const char* name, bool inLanguageDirectory);
  // The file name Open makes of `name`.
  static qorString StreamFileName(const char* name, bool inLanguageDirectory);
  void Close();
  void Play();
  void Stop();
  void SetLooping(bool looping);
  // True while the library is off.
  bool IsFinishedPlaying() const;
  void SetStem(int stem) { m_stem = stem; }
  int GetStem() const { return m_stem; }
  void SetListenerVolume(float volume);
  float GetListenerVolume() const { return m_listenerVolume; }
  void SetEmitterVolume(float volume) { m_emitterVolume = volume; }
  float GetEmitterVolume() const { return m_emitterVolume; }
  // The channel's loudness x the stem's volume option; the pan passes unchanged.
  void SetChannelLoudness(int channel, float loudness, float pan);
  void SetPitchBend(float pitch);
  float GetPitchBend() const { return m_pitch; }
  auMusicStream* GetMusicStream() const { return m_stream; }

  static const std::vector<gmStream*>& GetStreamList();

 private:
  bool LibraryOn() const;
  float VolumeOption() const;

  float m_emitterVolume;
  float m_listenerVolume;
  float m_pitch;
  auMusicStream* m_stream;
  int m_stem;
};
