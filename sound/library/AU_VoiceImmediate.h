// A voice that is not positional: the caller gives its pan or angle directly.
#pragma once
#include "foundation/support/QOR_String.h"

class auAudioDeviceBase;

// Public methods are non-virtual and forward to protected Do hooks, so checks and counters in the
// public layer apply to every platform. A derived class must supply DoIsAttributeSupported; the
// other hooks default to doing nothing, which makes an operation it does not override a silent
// no-op.
class auVoiceImmediate {
 public:
  using Attribute = unsigned int;

  auVoiceImmediate(auAudioDeviceBase& device, unsigned int attributes);
  virtual ~auVoiceImmediate();
  // A copy made by a default copy constructor would skip the counter increment yet still decrement
  // it on destruction.
  auVoiceImmediate(const auVoiceImmediate&) = delete;
  auVoiceImmediate& operator=(const auVoiceImmediate&) = delete;

  // The const queries go straight to their hooks, without the framing check that the control
  // methods make.
  bool IsAttributeSupported(Attribute attribute) const { return DoIsAttributeSupported(attribute); }
  void SetPitchBend(float pitchBend);
  // Clamped to 0..1.
  void SetLoudness(float loudness);
  // -1 fully left .. +1 fully right.
  void SetPan(float pan);
  // Radians: 0 ahead, +pi/2 fully right, -pi/2 fully left, pi behind.
  void SetAngle(float angle);
  void SetTone(const qorString& name);
  void SetEffectsMixLevel(float level1, float level2);
  void Play();
  void Stop();
  void Rewind();
  void Pause();
  void Unpause();
  bool IsDevicePlaying() const { return DoIsDevicePlaying(); }
  bool IsSequencerRunning() const { return DoIsSequencerRunning(); }
  void ConnectMIDIChannelSlave(int channel, auVoiceImmediate* slave);

 protected:
  virtual bool DoIsAttributeSupported(Attribute attribute) const = 0;
  virtual void DoSetPitchBend(float) {}
  virtual void DoSetLoudness(float) {}
  virtual void DoSetPan(float) {}
  virtual void DoSetAngle(float) {}
  virtual void DoSetTone(const qorString&) {}
  virtual void DoSetEffectsMixLevel(float, float) {}
  virtual void DoPlay() {}
  virtual void DoStop() {}
  virtual void DoRewind() {}
  virtual void DoPause() {}
  virtual void DoUnpause() {}
  // A derived class that does not report playback reads as not playing.
  virtual bool DoIsDevicePlaying() const { return false; }
  virtual bool DoIsSequencerRunning() const { return false; }
  virtual void DoConnectMIDIChannelSlave(int, auVoiceImmediate*) {}

  auAudioDeviceBase& GetDevice() const { return m_device; }
  unsigned int GetAttributes() const { return m_attributes; }

 private:
  // Held by reference and not owned, so the device must outlive the voice.
  auAudioDeviceBase& m_device;
  unsigned int m_attributes;
};
