// One non-positional sound emitter of the game: owns an immediate voice with a pan angle and keeps the
// game-side state of the sound played on it, also while the sound library is switched off.
#pragma once
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundNode.h"

#include <vector>

class auVoiceImmediate;

class gmSoundNodeImmediate {
 public:
  static constexpr unsigned int kVoiceAttributes = 0;

  gmSoundNodeImmediate();
  ~gmSoundNodeImmediate();
  gmSoundNodeImmediate(const gmSoundNodeImmediate&) = delete;
  gmSoundNodeImmediate& operator=(const gmSoundNodeImmediate&) = delete;

  // The node of `nodes[0..count)` in use with the unique ID `id`, or null.
  static gmSoundNodeImmediate* FindInUse(gmSoundNodeImmediate* nodes, int count, unsigned int id);

  // Sounds started during the game's pause (menu sounds) are heard: the voice is unpaused first.
  void Play();
  void Stop();
  bool IsSoundPlaying(bool askVoice) const;
  bool IsSequencePlaying(bool askVoice) const;
  void SetPitchBend(float pitch);
  float GetPitchBend() const { return m_pitch; }
  void SetEffectsMixLevel(float level1, float level2);
  // The voice's loudness becomes v x the volume option of the sound's stem.
  void SetVolume(float volume);
  float GetVolume() const { return m_volume; }
  void SetSavedVolume(float volume) { m_savedVolume = volume; }
  float GetSavedVolume() const { return m_savedVolume; }
  // Muting keeps the volume aside and silences the node; unmuting gives it back.
  void Mute(bool mute);
  void SetAngle(float angle);
  float GetAngle() const { return m_angle; }

  void SetSoundToPlay(gmSoundID id) { m_soundToPlay = id; }
  gmSoundID GetSoundToPlay() const { return m_soundToPlay; }
  void SetSoundNodeState(SoundNodeState state) { m_state = state; }
  SoundNodeState GetSoundNodeState() const { return m_state; }
  void SetUniqueID(unsigned int id) { m_uniqueID = id; }
  unsigned int GetUniqueID() const { return m_uniqueID; }
  auVoiceImmediate* GetVoice() const { return m_voice; }

  static void PauseAllSounds(bool pause);
  static const std::vector<gmSoundNodeImmediate*>& GetAllSoundNodeImmediates();

 private:
  bool LibraryOn() const;

  gmSoundID m_soundToPlay;
  SoundNodeState m_state;
  unsigned int m_uniqueID;
  float m_angle;
  float m_volume;
  float m_savedVolume;
  float m_pitch;
  auVoiceImmediate* m_voice;
};
