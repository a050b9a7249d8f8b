// The console's audio device: owns the library objects, builds the frame packet and sends it to the
// sound driver at the beginning of every frame, and fetches and parses the driver's status buffer.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_MemoryAlignedBlock.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/ps2/AU_DeviceStatus_PS2.h"
#include "sound/library/ps2/AU_EEToIOPTransferSlot.h"
#include "sound/library/ps2/AU_FramePacket_PS2.h"
#include "sound/library/ps2/AU_IopModule.h"

#include <array>
#include <cstdint>
#include <vector>

class auMicrophone3D_PlayStation2;
class auVoice3D_PlayStation2;
class auVoiceImmediate_PlayStation2;

// Noise clock frequencies sent with every frame packet (50 each; the ambience sets them).
extern unsigned int g_auNoiseClock0Frequency;
extern unsigned int g_auNoiseClock1Frequency;
extern bool g_auForceMonoPan;
extern bool g_auUseNewPitchFormula;
// Pan attenuation near the listener: the pan is cubed, then scaled by distance / (minimum distance x the
// coefficient), so close sounds move to the centre. The game switches it on with a coefficient of 1.8.
extern bool g_auUsePanningAttenuation;
extern float g_auPanningAttenuationCoefficient;
// Set by the game at start-up; framing is not checked in this build.
extern bool g_auStrictFraming;
// The driver's packet-processing time of the last frame, seconds, for the render statistics.
extern float g_IOPRenderTime;

class auAudioDevice_PlayStation2 : public auAudioDeviceBase {
 public:
  static constexpr int kTransferSlotCount = 4;

  auAudioDevice_PlayStation2();
  ~auAudioDevice_PlayStation2() override;

  void QueryIopMemory(int& a, int& b, int& c) override;
  void QuerySpuMemory(int& a, int& b, int& c) override;
  void QueryIopLocalMemory(int& a, int& b, int& c) override;
  void QueryIopStartupMemory(int& a, int& b, int& c) override;
  void SilenceVoices() override;

  // Voice handles: a program-wide count from 100.
  static int GetNewHandle();

  void EnqueueTag(int tag) { m_packet.EnqueueInteger(tag); }
  void EnqueueInteger(int value) { m_packet.EnqueueInteger(value); }
  void EnqueueVoiceHandle(int handle) { m_packet.EnqueueInteger(handle); }
  void EnqueueFloat(float value) { m_packet.EnqueueFloat(value); }
  void EnqueueString(const qorString& text) { m_packet.EnqueueString(text); }
  void EnqueueVoiceUpdate(int tag, int handle, unsigned short left, unsigned short right, float pitch, int priorityKey,
                          float mix1, float mix2) {
    m_packet.EnqueueVoiceUpdate(tag, handle, left, right, pitch, priorityKey, mix1, mix2);
  }

  // As the status of the previous frame reported them.
  bool IsDevicePlaying(int handle) const { return m_status.IsPlaying(handle); }
  bool IsSequencerRunning(int handle) const { return m_status.IsSequencerRunning(handle); }
  int GetMusicStreamNextTunePartIndex(int handle) const { return m_status.GetNextTunePartIndex(handle); }
  auAudioDeviceExtension* GetDolbySurroundController() const { return m_surroundController; }

  // The nearest listener (the preferred one alone when given) with the voice's perceived position, the
  // inverse distance, gain and pan for it; null, outputs untouched, when no listener qualifies.
  const auMicrophone3D_PlayStation2* FindLoudestMicrophone(const auVoice3D_PlayStation2& voice, mlVector3D& perceived,
                                                           float& inverseDistance, float& gain, float& pan,
                                                           const auMicrophone3D* preferred) const;
  // The 3-D voices, client-playing ones first in priority order after each frame's end.
  const std::vector<auVoice3D_PlayStation2*>& GetVoices3D() const { return m_voices3D; }
  const std::vector<auVoiceImmediate_PlayStation2*>& GetVoicesImmediate() const { return m_voicesImmediate; }

  // Takes the first free slot; with all four busy the program stops.
  void QueueEEToIOPTransfer(void* data, unsigned int size, unsigned int iopAddress, int notifyTag, int handle);
  // Cancels the first slot that carried `handle`; no such slot is fatal.
  void CancelAllEEToIOPTransfers(int handle);

  const auDeviceStatus_PS2& GetStatus() const { return m_status; }
  int GetLastFramePacketLength() const { return m_lastFramePacketLength; }
  int GetPendingToneLibraryLoads() const { return m_pendingToneLibraryLoads; }
  float GetBeginFrameTime() const { return m_beginFrameTime; }
  float GetIopProcessFramePacketTime() const { return m_iopProcessFramePacketTime; }

 protected:
  void DoStartup() override;
  void DoShutdown() override;
  void DoBeginFrame() override;
  void DoEndFrame() override;
  void DoFlushState() override;
  auAudioDeviceExtension* DoCreateExtension(qorString id) override;
  void DoDeleteExtension(auAudioDeviceExtension* extension) override;
  void DoSetMono(bool mono) override;
  auMicrophone3D* DoCreateMicrophone3D(unsigned int attributes) override;
  void DoDeleteMicrophone3D(auMicrophone3D* microphone) override;
  auVoice3D* DoCreateVoice3D(unsigned int attributes) override;
  void DoDeleteVoice3D(auVoice3D* voice) override;
  auVoiceImmediate* DoCreateVoiceImmediate(unsigned int attributes) override;
  void DoDeleteVoiceImmediate(auVoiceImmediate* voice) override;
  auDigitalFx* DoCreateDigitalFx(unsigned int attributes) override;
  void DoDeleteDigitalFx(auDigitalFx* fx) override;
  auToneLibrary* DoCreateToneLibrary(unsigned int attributes) override;
  void DoDeleteToneLibrary(auToneLibrary* library) override;
  // The device keeps no list of streams: their owner deletes them.
  auMusicStream* DoCreateMusicStream(unsigned int attributes) override;
  void DoDeleteMusicStream(auMusicStream* stream) override;
  void DoOpenZipArchive(const qorString& name, const qorString& second) override;
  void DoCloseZipArchive(const qorString& name, const qorString& second) override;
  void DoRefreshDebugManager() const override;
  void DoAudit_ShowSoundMemoryFragmentationReport() override;
  void DoAudit_ShowCommandQueueProfileReport() override;

 private:
  void QueryMemory(int command, int& a, int& b, int& c);
  void SendMasterOptions();
  void SendZipCommand(int operation, const qorString& name, const qorString& second);
  void ParseStatus();
  // A hardware voice's name for the debug display: its voice's tone, or "<handle>".
  qorString ToneNameOfHandle(int handle) const;
  // Playing voices first, in priority order; then every voice's rank from 100 in list order.
  void RecalcVoice3DPositions();

  auIopModule m_iopModule;
  auAudioDeviceExtension* m_surroundController;
  std::array<auEEToIOPTransferSlot, kTransferSlotCount> m_transferSlots;
  std::vector<auMicrophone3D_PlayStation2*> m_microphones;
  std::vector<auVoice3D_PlayStation2*> m_voices3D;
  std::size_t m_voices3DPlayingEnd;
  std::vector<auVoiceImmediate_PlayStation2*> m_voicesImmediate;
  auFramePacket_PS2 m_packet;
  qorMemoryAlignedBlock m_statusBlock;
  std::uint8_t* m_statusData;
  int m_statusSize;
  std::uint32_t m_statusIopAddress;
  auDeviceStatus_PS2 m_status;
  mutable bool m_collectPriorityResults;
  bool m_isFirstFrame;
  float m_beginFrameTime;
  float m_endFrameTime;
  float m_iopBeginFrameTime;
  float m_iopEndFrameTime;
  float m_iopProcessFramePacketTime;
  int m_lastFramePacketLength;
  int m_pendingToneLibraryLoads;
};
