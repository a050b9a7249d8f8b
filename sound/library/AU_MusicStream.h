// Long audio that the sound driver streams: music read by the driver from a file, or movie sound whose
// blocks the main processor sends (attribute bit 0x01). Public operations are wrappers of the Do operations.
#pragma once
#include "foundation/support/QOR_String.h"

class auAudioDeviceBase;

class auMusicStream {
 public:
  using Attribute = unsigned int;
  // Fed by the main processor with SendStreamData.
  static constexpr unsigned int kAttributeFed = 0x01;

  auMusicStream(auAudioDeviceBase& device, unsigned int attributes);
  virtual ~auMusicStream();
  auMusicStream(const auMusicStream&) = delete;
  auMusicStream& operator=(const auMusicStream&) = delete;

  bool IsAttributeSupported(Attribute attribute) const { return DoIsAttributeSupported(attribute); }
  void Open(const qorString& fileName);
  void Close();
  void OpenForStreamData(int size);
  void SendStreamData(void* data, int size);
  void FlushStreamData();
  void Play();
  void Stop();
  void SetPitchBend(float pitchBend);
  void SetLoudness(float loudness);
  // pan -1 left .. +1 right.
  void SetChannelLoudness(int channel, float loudness, float pan);
  void ReserveBufferSpace(int a, int b);
  void ReserveChannels(int count);
  void SetLooping(bool looping);
  void SwitchTune(const qorString& name, bool now);
  int GetNextTunePartIndex() const { return DoGetNextTunePartIndex(); }
  void SetCurrentTunePartIndex(int index);
  // As the driver reported it a frame ago.
  bool IsFinishedPlaying() const { return DoIsFinishedPlaying(); }
  void SetBufferOptions(int a, int b);
  void WaitUntilSynchronised();

 protected:
  virtual bool DoIsAttributeSupported(Attribute attribute) const = 0;
  virtual void DoOpen(const qorString&) {}
  virtual void DoClose() {}
  virtual void DoOpenForStreamData(int) {}
  virtual void DoSendStreamData(void*, int) {}
  virtual void DoFlushStreamData() {}
  virtual void DoPlay() {}
  virtual void DoStop() {}
  virtual void DoSetPitchBend(float) {}
  virtual void DoSetLoudness(float) {}
  virtual void DoSetChannelLoudness(int, float, float) {}
  virtual void DoReserveBufferSpace(int, int) {}
  virtual void DoReserveChannels(int) {}
  virtual void DoSetLooping(bool) {}
  virtual void DoSwitchTune(const qorString&, bool) {}
  virtual int DoGetNextTunePartIndex() const { return 0; }
  virtual void DoSetCurrentTunePartIndex(int) {}
  virtual bool DoIsFinishedPlaying() const { return false; }
  virtual void DoSetBufferOptions(int, int) {}
  virtual void DoWaitUntilSynchronised() {}

  auAudioDeviceBase& GetDevice() const { return m_device; }
  unsigned int GetAttributes() const { return m_attributes; }

 private:
  auAudioDeviceBase& m_device;
  unsigned int m_attributes;
};
