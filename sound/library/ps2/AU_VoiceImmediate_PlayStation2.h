// The console's immediate voice: keeps the caller's pan or angle, loudness and requests, and sends its
// volumes in the frame packet only in frames in which something changed.
#pragma once
#include "sound/library/AU_VoiceImmediate.h"
#include "sound/library/ps2/AU_VoicePlayState_PS2.h"

class auAudioDevice_PlayStation2;

class auVoiceImmediate_PlayStation2 : public auVoiceImmediate {
 public:
  auVoiceImmediate_PlayStation2(auAudioDevice_PlayStation2& device, unsigned int attributes);
  ~auVoiceImmediate_PlayStation2() override;

  // Called by the device at each frame's beginning: rewind, play or stop, then the volumes when changed.
  void EnqueuePlayingState();

  int GetHandle() const { return m_handle; }
  bool IsClientPlaying() const { return m_state.clientPlaying; }
  unsigned short GetLeftVolume() const { return m_leftVolume; }
  unsigned short GetRightVolume() const { return m_rightVolume; }
  const qorString& GetToneName() const { return m_toneName; }
  float GetPitchBend() const { return m_pitchBend; }
  float GetLoudness() const { return m_loudness; }
  float GetPanOrAngle() const { return m_panOrAngle; }

 protected:
  bool DoIsAttributeSupported(Attribute attribute) const override { return (GetAttributes() & attribute) != 0; }
  void DoSetPitchBend(float pitchBend) override;
  void DoSetLoudness(float loudness) override;
  void DoSetPan(float pan) override;
  void DoSetAngle(float angle) override;
  void DoSetTone(const qorString& name) override;
  void DoSetEffectsMixLevel(float level1, float level2) override;
  void DoPlay() override;
  void DoStop() override;
  void DoRewind() override;
  void DoPause() override;
  void DoUnpause() override;
  bool DoIsDevicePlaying() const override;
  bool DoIsSequencerRunning() const override;
  void DoConnectMIDIChannelSlave(int channel, auVoiceImmediate* slave) override;

 private:
  auAudioDevice_PlayStation2& Device() const;
  // The channel volumes from the pan or angle and the loudness; 0 while paused or nearly silent.
  void InternalRefresh();

  int m_handle;
  float m_pitchBend;
  float m_loudness;
  float m_panOrAngle;
  auVoicePlayState_PS2 m_state;
  bool m_dirty;
  bool m_angleMode;
  unsigned short m_leftVolume;
  unsigned short m_rightVolume;
  float m_effectsMix1;
  float m_effectsMix2;
  qorString m_toneName;
};
