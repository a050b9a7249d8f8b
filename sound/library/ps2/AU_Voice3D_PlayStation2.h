// The console's 3-D voice: keeps the caller's settings and requests, and at each frame's beginning works
// out its channel volumes and pitch from the loudest listener and sends them in the frame packet.
#pragma once
#include "sound/library/AU_Voice3D.h"
#include "sound/library/ps2/AU_VoicePlayState_PS2.h"

class auAudioDevice_PlayStation2;
class auMicrophone3D_PlayStation2;

// Doppler shift follows the voices' and listeners' velocities (true).
extern bool g_auEnableDoppler;

class auVoice3D_PlayStation2 : public auVoice3D {
 public:
  auVoice3D_PlayStation2(auAudioDevice_PlayStation2& device, unsigned int attributes);
  ~auVoice3D_PlayStation2() override;

  // Called by the device at each frame's beginning, in this order.
  void RecalcPosition();
  void EnqueuePosition();
  void EnqueuePlayingState();

  // Volumes from the gain and pan (or the surround coefficients), keeping the channels' phase relation.
  void UpdateChannelVolumes(const auMicrophone3D_PlayStation2& microphone, const mlVector3D& perceived, float pan,
                            float gain);
  // The voice's position, or its behaviour's answer for this listener.
  void GetPerceivedPosition(const mlVector3D& listenerPosition, const mlVector3D& listenerForward,
                            const mlVector3D& listenerUp, mlVector3D& out) const;
  void GetMinMaxDistance(float& minimum, float& maximum) const;

  // The device's order: same group louder first, then older; otherwise playing first, then smaller group.
  static bool IsHigherPriority(const auVoice3D_PlayStation2* a, const auVoice3D_PlayStation2* b);
  // |left| + |right| while client-playing, else 0.
  int GetLoudnessSum() const;

  int GetHandle() const { return m_handle; }
  bool IsClientPlaying() const { return m_state.clientPlaying; }
  const auMicrophone3D* GetPreferredMicrophone() const { return m_preferredMicrophone; }
  const mlVector3D& GetPosition() const { return m_position; }
  const mlVector3D& GetVelocity() const { return m_velocity; }
  float GetPitchBend() const { return m_pitchBend; }
  unsigned short GetLeftVolume() const { return m_leftVolume; }
  unsigned short GetRightVolume() const { return m_rightVolume; }
  float GetEffectivePitch() const { return m_effectivePitch; }
  float GetLoudness() const { return m_loudness; }
  int GetPriorityGroup() const { return m_priorityGroup; }
  int GetRank() const { return m_rank; }
  void SetRank(int rank) { m_rank = rank; }
  const qorString& GetToneName() const { return m_toneName; }

 protected:
  bool DoIsAttributeSupported(Attribute attribute) const override { return (GetAttributes() & attribute) != 0; }
  void DoSetPosition(const mlVector3D& position) override { m_position = position; }
  void DoSetVelocity(const mlVector3D& velocity) override { m_velocity = velocity; }
  void DoSetPitchBend(float pitchBend) override { m_pitchBend = pitchBend; }
  void DoSetLoudness(float loudness) override { m_loudness = loudness; }
  void DoSetMinDistance(float distance) override { m_minDistance = distance; }
  void DoSetTone(const qorString& name) override;
  void DoSetEffectsMixLevel(float level1, float level2) override;
  void DoSetPriorityGroup(int group) override { m_priorityGroup = group; }
  void DoSetDopplerState(bool enabled) override { m_dopplerEnabled = enabled; }
  void DoSetPreferredMicrophone(const auMicrophone3D* microphone) override { m_preferredMicrophone = microphone; }
  void DoPlay() override { m_state.Play(); }
  void DoStop() override { m_state.Stop(); }
  void DoRewind() override { m_state.rewindPending = true; }
  void DoPause() override { m_state.paused = true; }
  void DoUnpause() override { m_state.paused = false; }
  bool DoIsDevicePlaying() const override;
  bool DoIsSequencerRunning() const override;
  void DoConnectMIDIChannelSlave(int channel, auVoice3D* slave) override;

 private:
  auAudioDevice_PlayStation2& Device() const;

  int m_handle;
  mlVector3D m_position;
  mlVector3D m_velocity;
  float m_pitchBend;
  float m_loudness;
  float m_minDistance;
  float m_maxDistance;
  auVoicePlayState_PS2 m_state;
  unsigned short m_leftVolume;
  unsigned short m_rightVolume;
  float m_effectivePitch;
  int m_rank;
  int m_priorityGroup;
  bool m_dopplerEnabled;
  float m_effectsMix1;
  float m_effectsMix2;
  qorString m_toneName;
  const auMicrophone3D* m_preferredMicrophone;
};
