// A positional voice: plays one tone of a loaded tone library, its loudness, pan and pitch worked out each
// frame from its place and the listeners'.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

class auAudioDeviceBase;
class auMicrophone3D;
class auPositionBehaviour;
class mlTransform;

class auVoice3D {
 public:
  using Attribute = unsigned int;

  auVoice3D(auAudioDeviceBase& device, unsigned int attributes);
  virtual ~auVoice3D();
  auVoice3D(const auVoice3D&) = delete;
  auVoice3D& operator=(const auVoice3D&) = delete;

  virtual void Update() {}

  bool IsAttributeSupported(Attribute attribute) const { return DoIsAttributeSupported(attribute); }
  void SetPosition(const mlVector3D& position);
  // The behaviour is not owned; null goes back to the plain position.
  void SetPositionBehaviour(auPositionBehaviour* behaviour);
  auPositionBehaviour* GetPositionBehaviour() const { return m_positionBehaviour; }
  void SetBoxPosition(const mlTransform& transform, const mlVector3D& halfExtents);
  void SetVelocity(const mlVector3D& velocity);
  void SetPitchBend(float pitchBend);
  // Clamped to 0..1.
  void SetLoudness(float loudness);
  void SetMinDistance(float distance);
  void SetTone(const qorString& name);
  void SetEffectsMixLevel(float level1, float level2);
  // Smaller groups are more important.
  void SetPriorityGroup(int group);
  void SetDopplerState(bool enabled);
  // Null: the nearest listener.
  void SetPreferredMicrophone(const auMicrophone3D* microphone);
  void Play();
  void Stop();
  void Rewind();
  void Pause();
  void Unpause();
  // As the driver reported it a frame ago.
  bool IsDevicePlaying() const { return DoIsDevicePlaying(); }
  bool IsSequencerRunning() const { return DoIsSequencerRunning(); }
  void ConnectMIDIChannelSlave(int channel, auVoice3D* slave);

 protected:
  virtual bool DoIsAttributeSupported(Attribute attribute) const = 0;
  virtual void DoSetPosition(const mlVector3D&) {}
  virtual void DoSetPositionBehaviour(auPositionBehaviour*) {}
  virtual void DoSetBoxPosition(const mlTransform&, const mlVector3D&) {}
  virtual void DoSetVelocity(const mlVector3D&) {}
  virtual void DoSetPitchBend(float) {}
  virtual void DoSetLoudness(float) {}
  virtual void DoSetMinDistance(float) {}
  virtual void DoSetTone(const qorString&) {}
  virtual void DoSetEffectsMixLevel(float, float) {}
  virtual void DoSetPriorityGroup(int) {}
  virtual void DoSetDopplerState(bool) {}
  virtual void DoSetPreferredMicrophone(const auMicrophone3D*) {}
  virtual void DoPlay() {}
  virtual void DoStop() {}
  virtual void DoRewind() {}
  virtual void DoPause() {}
  virtual void DoUnpause() {}
  virtual bool DoIsDevicePlaying() const { return false; }
  virtual bool DoIsSequencerRunning() const { return false; }
  virtual void DoConnectMIDIChannelSlave(int, auVoice3D*) {}

  auAudioDeviceBase& GetDevice() const { return m_device; }
  unsigned int GetAttributes() const { return m_attributes; }

 private:
  auAudioDeviceBase& m_device;
  unsigned int m_attributes;
  auPositionBehaviour* m_positionBehaviour;
};
