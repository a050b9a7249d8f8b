// A music stream held by the sound driver under a handle: set-up, looping, pitch, buffer options and
// reservations go by RPC, the playing controls as frame-packet records, fed data through the device's
// transfer slots.
#pragma once
#include "sound/library/AU_MusicStream.h"

class auAudioDevice_PlayStation2;

class auMusicStream_PlayStation2 : public auMusicStream {
 public:
  // The driver's handle for a new stream; a refusal (-1) is fatal.
  auMusicStream_PlayStation2(auAudioDevice_PlayStation2& device, unsigned int attributes);
  ~auMusicStream_PlayStation2() override;

  int GetHandle() const { return m_handle; }
  float GetPitchBend() const { return m_pitchBend; }
  float GetLoudness() const { return m_loudness; }
  unsigned int GetIopBufferAddress() const { return m_iopBufferAddress; }

 protected:
  bool DoIsAttributeSupported(Attribute attribute) const override { return attribute == kAttributeFed; }
  void DoOpen(const qorString& fileName) override;
  void DoClose() override;
  void DoOpenForStreamData(int size) override;
  void DoSendStreamData(void* data, int size) override;
  void DoFlushStreamData() override;
  void DoPlay() override;
  void DoStop() override;
  void DoSetPitchBend(float pitchBend) override;
  void DoSetLoudness(float loudness) override;
  void DoSetChannelLoudness(int channel, float loudness, float pan) override;
  void DoReserveBufferSpace(int a, int b) override;
  void DoReserveChannels(int count) override;
  void DoSetLooping(bool looping) override;
  void DoSwitchTune(const qorString& name, bool now) override;
  int DoGetNextTunePartIndex() const override;
  void DoSetCurrentTunePartIndex(int index) override;
  bool DoIsFinishedPlaying() const override;
  void DoSetBufferOptions(int a, int b) override;
  void DoWaitUntilSynchronised() override;

 private:
  auAudioDevice_PlayStation2& Device() const;
  bool IsFed() const { return (GetAttributes() & kAttributeFed) != 0; }
  void EnqueueHandleRecord(int tag);
  // Command 32 with an operation and two values.
  void SendCommand(int operation, int a, int b, bool wait);
  void SendCommand(int operation, float a, float b);

  int m_handle;
  float m_pitchBend;
  float m_loudness;
  bool m_dataSent;
  unsigned int m_iopBufferAddress;
  int m_bufferSize;
};
