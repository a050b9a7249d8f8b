/*
 * Drives one music stream of the PS2 sound driver, naming it by a handle. The constructor obtains
 * that handle with an RPC that waits for its answer, and later requests carry it. Control then
 * takes one of two paths: an auSIFTransport_PS2 command issued at once, or a tagged record queued
 * on the device. Fed data needs the buffer address that DoOpenForStreamData fetches, so that call
 * must come before DoSendStreamData. m_dataSent remembers that transfers may still be queued,
 * which decides whether DoStop and the destructor cancel them.
 */
#include "sound/library/ps2/AU_MusicStream_PlayStation2.h"

#include "foundation/support/QOR_FatalError.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "sound/library/ps2/AU_SIFTransport_PS2.h"
#include "sound/library/ps2/AU_VolumeCalculator_PS2.h"

namespace auMusicStreamPS2Impl {

// The second and third words of the create command.
constexpr int kCreateBufferSize = 8192;
constexpr int kCreateOne = 1;
// Operations of command 32 (SoundStream_Command).
constexpr int kOperationStopFed = 4;
// The one operation here whose two values travel as floats; the others send integers.
constexpr int kOperationPitchAndLoudness = 5;
constexpr int kOperationLooping = 7;
constexpr int kOperationBufferOptions = 8;
constexpr int kOperationSynchronise = 9;
// Stream volumes are 15-bit: 16383 is full.
constexpr float kFullScale = 16383.0f;

}  // namespace auMusicStreamPS2Impl

auMusicStream_PlayStation2::auMusicStream_PlayStation2(auAudioDevice_PlayStation2& device, unsigned int attributes)
    : auMusicStream(device, attributes),
      m_handle(-1),
      m_pitchBend(1.0f),
      m_loudness(1.0f),
      m_dataSent(false),
      m_iopBufferAddress(0),
      m_bufferSize(0) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_SoundStream_Create);
  // The bool takes one byte and the next integer is aligned to 4, so the arguments sit at offsets
  // 0, 4 and 8 and take 12 bytes in all.
  transport << ((attributes & kAttributeFed) != 0) << auMusicStreamPS2Impl::kCreateBufferSize
            << auMusicStreamPS2Impl::kCreateOne;
  // The result must be declared before ExecuteCommand, which passes on the declared size. A
  // non-zero size also makes the call wait, so the read below finds the answer in place.
  transport.Require<int>();
  transport.ExecuteCommand();
  transport >> m_handle;
  if (m_handle == -1) {
    qorPlatformOutputDebugString("Sound driver: SoundStream_Create answered -1\n");
    qorFatalErrorMinimal();
  }
}

auMusicStream_PlayStation2::~auMusicStream_PlayStation2() {
  // Transfers queued for this handle are cancelled before the handle is given up, so none is left
  // addressed to a destroyed stream.
  if (IsFed() && m_dataSent) {
    Device().CancelAllEEToIOPTransfers(m_handle);
    m_dataSent = false;
  }
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_SoundStream_Destroy);
  transport << m_handle;
  transport.ExecuteCommand();
}

// The downcast holds because the constructor accepts only an auAudioDevice_PlayStation2 and hands
// that to the base class.
auAudioDevice_PlayStation2& auMusicStream_PlayStation2::Device() const {
  return static_cast<auAudioDevice_PlayStation2&>(GetDevice());
}

// Starts a record with its tag and the handle. Callers append the record's remaining values
// straight afterwards, so nothing else may be enqueued in between.
void auMusicStream_PlayStation2::EnqueueHandleRecord(int tag) {
  Device().EnqueueTag(tag);
  Device().EnqueueInteger(m_handle);
}

// Sends four 4-byte words, 16 bytes, and declares no result, so it returns once the call is
// issued. With wait set it stays until the call is complete.
void auMusicStream_PlayStation2::SendCommand(int operation, int a, int b, bool wait) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_SoundStream_Command);
  transport << m_handle << operation << a << b;
  transport.ExecuteCommand();
  if (wait) transport.WaitUntilCommandIsComplete();
}

// Keeps the layout of the integer form, but the last two words hold the bit patterns of floats, so
// the operation must be one that expects them.
void auMusicStream_PlayStation2::SendCommand(int operation, float a, float b) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_SoundStream_Command);
  transport << m_handle << operation << a << b;
  transport.ExecuteCommand();
}

void auMusicStream_PlayStation2::DoOpen(const qorString& fileName) {
  EnqueueHandleRecord(auDriverFormat::Tag_OpenStreamFile);
  Device().EnqueueString(fileName);
}

void auMusicStream_PlayStation2::DoClose() {
  EnqueueHandleRecord(auDriverFormat::Tag_CloseStream);
}

void auMusicStream_PlayStation2::DoOpenForStreamData(int size) {
  m_bufferSize = size;
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_SoundStream_AllocateDMABuffer);
  transport << m_handle << size;
  transport.Require<unsigned int>();
  transport.ExecuteCommand();
  transport >> m_iopBufferAddress;
  if (m_iopBufferAddress == 0) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Sound driver: no %d-byte buffer for stream %d (SoundStream_AllocateDMABuffer answered 0)\n", size, m_handle));
    qorFatalErrorMinimal();
  }
}

// The destination is the address stored by DoOpenForStreamData; until that call has been made it
// is still 0.
void auMusicStream_PlayStation2::DoSendStreamData(void* data, int size) {
  Device().QueueEEToIOPTransfer(data, static_cast<unsigned int>(size), m_iopBufferAddress,
                                auDriverFormat::Tag_StreamDataArrived, m_handle);
  m_dataSent = true;
}

void auMusicStream_PlayStation2::DoFlushStreamData() {
  EnqueueHandleRecord(auDriverFormat::Tag_EndOfStreamData);
}

void auMusicStream_PlayStation2::DoPlay() {
  EnqueueHandleRecord(auDriverFormat::Tag_PlayStream);
}

void auMusicStream_PlayStation2::DoStop() {
  if (!IsFed()) {
    EnqueueHandleRecord(auDriverFormat::Tag_StopStream);
    return;
  }
  SendCommand(auMusicStreamPS2Impl::kOperationStopFed, 0, 0, false);
  // Clearing the flag keeps the destructor from cancelling a second time, unless more data is sent
  // after the stop.
  if (m_dataSent) {
    Device().CancelAllEEToIOPTransfers(m_handle);
    m_dataSent = false;
  }
}

// One command carries pitch and loudness together, so the last loudness set is sent again beside
// the new pitch.
void auMusicStream_PlayStation2::DoSetPitchBend(float pitchBend) {
  m_pitchBend = pitchBend;
  SendCommand(auMusicStreamPS2Impl::kOperationPitchAndLoudness, m_pitchBend, m_loudness);
}

void auMusicStream_PlayStation2::DoSetLoudness(float loudness) {
  // Stored so that a later DoSetPitchBend repeats this loudness and not an older one.
  m_loudness = loudness;
  EnqueueHandleRecord(auDriverFormat::Tag_StreamLoudness);
  // The record holds an integer and the cast drops the fraction: a loudness of 0.5 gives 8191.5
  // and is sent as 8191.
  Device().EnqueueInteger(static_cast<int>(auMusicStreamPS2Impl::kFullScale * loudness));
}

void auMusicStream_PlayStation2::DoSetChannelLoudness(int channel, float loudness, float pan) {
  float left = 1.0f;
  float right = 1.0f;
  auVolumeCalculator_PS2::PanToBalance(pan, left, right);
  EnqueueHandleRecord(auDriverFormat::Tag_StreamChannelLoudness);
  Device().EnqueueInteger(channel);
  // Balance and loudness multiply: with both at 0.5, 16383 * 0.25 is 4095.75, sent as 4095.
  Device().EnqueueInteger(static_cast<int>(auMusicStreamPS2Impl::kFullScale * left * loudness));
  Device().EnqueueInteger(static_cast<int>(auMusicStreamPS2Impl::kFullScale * right * loudness));
}

void auMusicStream_PlayStation2::DoReserveBufferSpace(int a, int b) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_SoundStream_ReserveBufferSpace);
  transport << m_handle << a << b;
  transport.ExecuteCommand();
}

void auMusicStream_PlayStation2::DoReserveChannels(int count) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_SoundStream_ReserveChannels);
  transport << m_handle << count;
  transport.ExecuteCommand();
}

void auMusicStream_PlayStation2::DoSetLooping(bool looping) {
  SendCommand(auMusicStreamPS2Impl::kOperationLooping, looping ? 1 : 0, 0, false);
}

void auMusicStream_PlayStation2::DoSwitchTune(const qorString& name, bool now) {
  EnqueueHandleRecord(auDriverFormat::Tag_SwitchTune);
  Device().EnqueueInteger(now ? 1 : 0);
  Device().EnqueueString(name);
}

int auMusicStream_PlayStation2::DoGetNextTunePartIndex() const {
  return Device().GetMusicStreamNextTunePartIndex(m_handle);
}

void auMusicStream_PlayStation2::DoSetCurrentTunePartIndex(int index) {
  EnqueueHandleRecord(auDriverFormat::Tag_SetCurrentTunePart);
  Device().EnqueueInteger(index);
}

// A next part index of -1 means that no part follows, which is taken as the end of the stream.
bool auMusicStream_PlayStation2::DoIsFinishedPlaying() const {
  return DoGetNextTunePartIndex() == -1;
}

void auMusicStream_PlayStation2::DoSetBufferOptions(int a, int b) {
  SendCommand(auMusicStreamPS2Impl::kOperationBufferOptions, a, b, false);
}

// The only operation here sent with wait set, so the caller is held until the driver has completed
// it.
void auMusicStream_PlayStation2::DoWaitUntilSynchronised() {
  SendCommand(auMusicStreamPS2Impl::kOperationSynchronise, 0, 0, true);
}
