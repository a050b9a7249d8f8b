// One positional sound emitter of the game: owns a 3-D voice and keeps the game-side state of the sound
// played on it (position, sound, priority, life state, unique ID, volumes, pitch), also while the sound
// library is switched off.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundNodeState.h"

#include <vector>

class auPositionBehaviour;
class auVoice3D;

class gmSoundNode {
 public:
  // Attribute word of the node's voice and the full-volume distance it starts with.
  static constexpr unsigned int kVoiceAttributes = 188;
  static constexpr float kInitialMinDistance = 2.0f;

  gmSoundNode();
  virtual ~gmSoundNode();
  gmSoundNode(const gmSoundNode&) = delete;
  gmSoundNode& operator=(const gmSoundNode&) = delete;

  void Play();
  void Stop();
  // askVoice false: states 1 to 3 answer true without asking the voice.
  bool IsSoundPlaying(bool askVoice) const;
  bool IsSequencePlaying(bool askVoice) const;

  void SetPosition(const mlVector3D& position);
  const mlVector3D& GetPosition() const { return m_position; }
  void SetPositionBehaviour(auPositionBehaviour* behaviour);
  void SetPriority(gmSoundList::soundPriority priority);
  gmSoundList::soundPriority GetPriority() const { return m_priority; }
  void SetPitchBend(float pitch);
  float GetPitchBend() const { return m_pitch; }
  void SetEffectsMixLevel(float level1, float level2);
  void SetMinDistance(float distance);
  void DoDoppler(bool enabled);
  // The voice's loudness becomes v x the volume option of the sound's stem.
  void SetListenerVolume(float volume);
  float GetListenerVolume() const { return m_listenerVolume; }
  void SetEmitterVolume(float volume, bool apply);
  float GetEmitterVolume() const { return m_emitterVolume; }
  void ResetAll();

  void SetSoundID(gmSoundID id) { m_soundID = id; }
  gmSoundID GetSoundID() const { return m_soundID; }
  void SetSoundNodeState(SoundNodeState state) { m_state = state; }
  SoundNodeState GetSoundNodeState() const { return m_state; }
  void SetUniqueID(unsigned int id) { m_uniqueID = id; }
  unsigned int GetUniqueID() const { return m_uniqueID; }
  auVoice3D* GetVoice() const { return m_voice; }

  // Pause: every registered node in use pauses its voice; unpause: every registered node unpauses.
  static void PauseAllSounds(bool pause);
  static const std::vector<gmSoundNode*>& GetAllSoundNodes();

 private:
  bool LibraryOn() const;

  mlVector3D m_position;
  gmSoundID m_soundID;
  gmSoundList::soundPriority m_priority;
  SoundNodeState m_state;
  unsigned int m_uniqueID;
  float m_emitterVolume;
  float m_listenerVolume;
  float m_pitch;
  auVoice3D* m_voice;
};
