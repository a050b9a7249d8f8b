/*
 * Runs the sound device as a frame-by-frame exchange with a driver on the IOP. Voices, transfer
 * slots and the device append to one shared packet, which the beginning of a frame closes, copies
 * to the command buffer and sends asynchronously. The driver's status comes back the other way:
 * the request issued in one frame is waited for and parsed in the next, so playing state is a
 * frame old. The end of a frame sorts and ranks the 3-D voices for the next packet. Rare
 * operations such as memory queries and options use immediate commands instead. Startup must come
 * before the first frame.
 */
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"

#include "foundation/iop/OS_IOPMemoryServices_PS2.h"
#include "foundation/support/QOR_FatalError.h"
#include "sound/library/AU_AudioDeviceExtension_DolbySurroundController.h"
#include "sound/library/AU_DebugManager.h"
#include "sound/library/AU_PerformanceManager.h"
#include "sound/library/AU_Stopwatch.h"
#include "sound/library/ps2/AU_DigitalFx_PlayStation2.h"
#include "sound/library/ps2/AU_Microphone3D_PlayStation2.h"
#include "sound/library/ps2/AU_MusicStream_PlayStation2.h"
#include "sound/library/ps2/AU_SIFCommander.h"
#include "sound/library/ps2/AU_SIFTransport_PS2.h"
#include "sound/library/ps2/AU_ToneLibrary_PlayStation2.h"
#include "sound/library/ps2/AU_Voice3D_PlayStation2.h"
#include "sound/library/ps2/AU_VoiceImmediate_PlayStation2.h"

#include <algorithm>
#include <cstring>

namespace auAudioDevicePS2Impl {

constexpr float kSecondsPerMicrosecond = 0.000001f;
constexpr int kFirstHandle = 100;
// Entries reserved in each of the two priority lists when the debug display first asks for them.
constexpr int kPriorityListReserve = 2048;
// Room kept in the voice and listener lists so that creating them during play does not reallocate.
constexpr std::size_t kObjectListReserve = 2000;
constexpr int kFirstRank = 100;
// Distances below this count as this; pans are not worked out for voices nearer than 1 / kMaximumPanInverse.
constexpr float kMinimumDistance = 0.0001f;
constexpr float kMaximumPanInverse = 1000.0f;

// Listed objects: appended at creation; at deletion taken out of the list (when there) and deleted.
template <typename Object, typename List>
Object* CreateListed(auAudioDevice_PlayStation2& device, List& list, unsigned int attributes) {
  // The list holds plain pointers and frees nothing itself, so each object must come back through
  // the matching delete method.
  auto* object = new Object(device, attributes);
  list.push_back(object);
  return object;
}

// The object leaves the list before it is deleted, so that the frame loops never visit a dead
// pointer. Erasing keeps the order of the others but invalidates iterators, so this must not be
// called from inside a loop over the same list. A null object is ignored, and one that is not
// listed is still deleted. The object may be given as a base pointer, so its base class needs a
// virtual destructor.
template <typename List, typename Object>
void DeleteListed(List& list, Object* object) {
  if (!object) return;
  const auto at = std::find(list.begin(), list.end(), object);
  if (at != list.end()) list.erase(at);
  delete object;
}

// Shared by all devices and not reset at shutdown, so a handle from an earlier device is not given
// out again.
int s_nextHandle = kFirstHandle;

float Seconds(std::uint32_t micros) {
  return static_cast<float>(micros) * kSecondsPerMicrosecond;
}

// What the debug record shows alike for both kinds of voice.
template <typename Voice>
auDebugVoiceInformation DebugRecordOf(const auAudioDevice_PlayStation2& device, const Voice& voice) {
  auDebugVoiceInformation record;
  record.pitchBend = voice.GetPitchBend();
  record.loudness = voice.GetLoudness();
  record.toneName = voice.GetToneName();
  record.clientPlaying = voice.IsClientPlaying();
  record.devicePlaying = device.IsDevicePlaying(voice.GetHandle());
  record.handle = voice.GetHandle();
  record.leftVolume = voice.GetLeftVolume();
  record.rightVolume = voice.GetRightVolume();
  // Starts out as the plain pitch bend; the 3-D branch of DoRefreshDebugManager replaces it with
  // the voice's own effective pitch.
  record.effectivePitch = voice.GetPitchBend();
  return record;
}

}  // namespace auAudioDevicePS2Impl

unsigned int g_auNoiseClock0Frequency = 50;
unsigned int g_auNoiseClock1Frequency = 50;
bool g_auForceMonoPan = false;
// SendMasterOptions reads this together with g_auForceMonoPan, so a later change to either reaches
// the driver only when the options are sent again.
bool g_auUseNewPitchFormula = true;
bool g_auUsePanningAttenuation = false;
float g_auPanningAttenuationCoefficient = 1.0f;
bool g_auStrictFraming = false;
float g_IOPRenderTime = 0.0f;

// The memory tracer the IOP services call: the figures are fetched and dropped.
void auAudioSubsystem_TraceMemory() {
  // With no device there is nobody to ask, and the trace does nothing.
  auAudioDeviceBase* device = auAudioDeviceBase::s_instance;
  if (!device) return;
  int a, b, c;
  device->QueryIopLocalMemory(a, b, c);
  device->QueryIopStartupMemory(a, b, c);
  device->QuerySpuMemory(a, b, c);
}

auAudioDevice_PlayStation2::auAudioDevice_PlayStation2()
    : m_surroundController(new auAudioDeviceExtension_DolbySurroundController()),
      m_voices3DPlayingEnd(0),
      m_statusData(nullptr),
      m_statusSize(0),
      m_statusIopAddress(0),
      m_collectPriorityResults(false),
      m_isFirstFrame(true),
      m_beginFrameTime(0.0f),
      m_endFrameTime(0.0f),
      m_iopBeginFrameTime(0.0f),
      m_iopEndFrameTime(0.0f),
      m_iopProcessFramePacketTime(0.0f),
      m_lastFramePacketLength(0),
      m_pendingToneLibraryLoads(0) {
  auPerformanceManagerWarning("auAudioDevice_PlayStation2::auAudioDevice_PlayStation2");
  m_microphones.reserve(auAudioDevicePS2Impl::kObjectListReserve);
  m_voices3D.reserve(auAudioDevicePS2Impl::kObjectListReserve);
}

auAudioDevice_PlayStation2::~auAudioDevice_PlayStation2() {
  // The status buffer, a member, goes with the device: the last frame's request still writes into it and must
  // land first.
  if (m_statusData != nullptr) auSIFCommander::WaitUntilAsynchronousMemoryRequestIsComplete();
  // The controller is made in the constructor and belongs to the device. DoDeleteExtension refuses
  // to delete it, so this is the one place where it is freed.
  delete m_surroundController;
  m_surroundController = nullptr;
}

int auAudioDevice_PlayStation2::GetNewHandle() {
  return auAudioDevicePS2Impl::s_nextHandle++;
}

// Shared by the four memory queries, which differ only in the command they pass. The three Require
// calls announce the reply before the command runs, and they must match the three reads after it
// in number and type. Immediate mode lets the reply be read directly after ExecuteCommand.
void auAudioDevice_PlayStation2::QueryMemory(int command, int& a, int& b, int& c) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(static_cast<auSIFCommand>(command));
  transport.Require<int>();
  transport.Require<int>();
  transport.Require<int>();
  transport.ExecuteCommand();
  transport >> a >> b >> c;
}

void auAudioDevice_PlayStation2::QueryIopMemory(int& a, int& b, int& c) {
  QueryMemory(auSIFCommand_Sys_QueryIOPMemory, a, b, c);
}
void auAudioDevice_PlayStation2::QuerySpuMemory(int& a, int& b, int& c) {
  QueryMemory(auSIFCommand_Sys_QuerySPUMemory, a, b, c);
}
void auAudioDevice_PlayStation2::QueryIopLocalMemory(int& a, int& b, int& c) {
  QueryMemory(auSIFCommand_Sys_QueryIOPLocalMemory, a, b, c);
}
void auAudioDevice_PlayStation2::QueryIopStartupMemory(int& a, int& b, int& c) {
  QueryMemory(auSIFCommand_Sys_QueryIOPStartupMemory, a, b, c);
}

void auAudioDevice_PlayStation2::SilenceVoices() {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_Master_SilenceVoices);
  transport.ExecuteCommand();
}

// Both flags travel in one command, so changing one resends the other as well. The order in which
// they are written is the order the driver reads them in.
void auAudioDevice_PlayStation2::SendMasterOptions() {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_Master_SetOptions);
  transport << g_auForceMonoPan << g_auUseNewPitchFormula;
  transport.ExecuteCommand();
}

// The driver module has to be started before any command is sent. The driver is then asked where
// its status lies and how long it is, since the buffer here is sized from that answer. The memory
// tracer is registered only after that, because it sends commands of its own.
void auAudioDevice_PlayStation2::DoStartup() {
  auPerformanceManagerWarning("auAudioDevice_PlayStation2::DoStartup");
  auIopModule::Startup();
  {
    auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
    transport.BeginCommand(auSIFCommand_Sys_QueryStatus);
    transport.Require<unsigned int>();
    transport.Require<int>();
    transport.ExecuteCommand();
    transport >> m_statusIopAddress >> m_statusSize;
  }
  // The size comes from the driver, so it is checked before it is used for the allocation and for
  // every later status request.
  if (m_statusSize <= 0 || m_statusSize > auDriverFormat::kBufferSize) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("Sound driver: a status buffer of %d bytes\n", m_statusSize));
    qorFatalErrorMinimal();
  }
  // The allocation is rounded to the transfer unit and aligned for it, while m_statusSize keeps
  // the exact length that the requests and the parser use.
  m_statusData = static_cast<std::uint8_t*>(
      m_statusBlock.Allocate(auDriverFormat::RoundToTransfer(m_statusSize), auDriverFormat::kBufferAlignment));
  osIOPMemoryServices_PS2::RegisterAudioSubsystemMemoryTraceCallback(auAudioSubsystem_TraceMemory);
  SendMasterOptions();
}

// The tracer is unregistered first, because it would otherwise send queries to a module that is
// shutting down. Clearing m_statusData makes DoBeginFrame stop the program if a frame begins
// before the next startup, and tells the destructor that there is no request to wait for.
void auAudioDevice_PlayStation2::DoShutdown() {
  osIOPMemoryServices_PS2::RegisterAudioSubsystemMemoryTraceCallback(nullptr);
  auIopModule::Shutdown();
  m_statusBlock.Deallocate();
  m_statusData = nullptr;
  m_statusSize = 0;
}

// Call only once the asynchronous request has completed, since it reads the buffer which that
// request fills. Driver times arrive in microseconds and are kept in seconds, so 2500 becomes
// 0.0025. The results are also copied to performance counters and two globals, for code that does
// not hold the device.
void auAudioDevice_PlayStation2::ParseStatus() {
  using auAudioDevicePS2Impl::Seconds;
  m_status.Parse(m_statusData, m_statusSize, m_collectPriorityResults);
  m_iopBeginFrameTime = Seconds(m_status.iopBeginFrameMicros);
  m_iopEndFrameTime = Seconds(m_status.iopEndFrameMicros);
  m_iopProcessFramePacketTime = Seconds(m_status.iopProcessPacketMicros);
  auPerformanceManager::SetCounterValue(auPerformanceCounter_IOPBeginFrameTime, m_iopBeginFrameTime);
  auPerformanceManager::SetCounterValue(auPerformanceCounter_IOPEndFrameTime, m_iopEndFrameTime);
  auPerformanceManager::SetCounterValue(auPerformanceCounter_IOPProcessFramePacketTime, m_iopProcessFramePacketTime);
  g_IOPRenderTime = m_iopProcessFramePacketTime;
  m_pendingToneLibraryLoads = m_status.pendingToneLibraryLoads;
  g_auPendingToneLibraryLoadRequests = m_pendingToneLibraryLoads;
}

// The order matters: collect the old status, request the new one, let listeners, voices and
// transfer slots append to the packet, then close and send it. The measured time includes both
// waits on the driver, so a slow driver shows up here as well.
void auAudioDevice_PlayStation2::DoBeginFrame() {
  using auAudioDevicePS2Impl::Seconds;
  auStopwatch whole;
  if (!m_statusData) {
    qorPlatformOutputDebugString("Sound device: a frame began before the device started\n");
    qorFatalErrorMinimal();
  }
  auStopwatch retrieval;
  // The first frame has no earlier request to wait for, and its status buffer holds nothing to
  // parse yet.
  if (!m_isFirstFrame) {
    auSIFCommander::WaitUntilAsynchronousMemoryRequestIsComplete();
    ParseStatus();
  } else {
    m_isFirstFrame = false;
  }
  // Issued only after parsing, because the transfer overwrites the same buffer. Until the wait in
  // the next frame, m_statusData must not be read; m_status holds the parsed copy.
  auSIFCommander::SendAsynchronousMemoryRequest(m_statusData, m_statusIopAddress, m_statusSize);
  auPerformanceManager::SetCounterValue(auPerformanceCounter_DeviceStatusRetrievalTime,
                                        Seconds(retrieval.GetElapsedMicroseconds()));

  // Listeners are updated before the voices, so a search for the nearest listener made while
  // voices recalculate sees them already updated.
  for (auMicrophone3D_PlayStation2* microphone : m_microphones) microphone->Update();
  for (auVoice3D_PlayStation2* voice : m_voices3D) {
    voice->RecalcPosition();
    voice->EnqueuePosition();
    voice->EnqueuePlayingState();
  }
  for (auVoiceImmediate_PlayStation2* voice : m_voicesImmediate) voice->EnqueuePlayingState();
  // Checked before the closing tags, so the notice of a finished transfer still travels in this
  // frame's packet.
  for (auEEToIOPTransferSlot& slot : m_transferSlots) slot.CheckCompleteAndEnqueueNotify();

  auStopwatch transmit;
  EnqueueTag(auDriverFormat::Tag_EndOfVoices);
  EnqueueTag(auDriverFormat::Tag_NoiseClocks);
  m_packet.EnqueueWord(g_auNoiseClock0Frequency);
  m_packet.EnqueueWord(g_auNoiseClock1Frequency);
  EnqueueTag(auDriverFormat::Tag_EndOfPacket);
  // Taken after the end tag so that the length covers it. The copy below uses the rounded length,
  // but the command carries this exact one.
  m_lastFramePacketLength = m_packet.Length();
  // The previous call may still be reading the argument buffer.
  auSIFCommander::WaitUntilAsynchronousCommandIsComplete();
  std::memcpy(auSIFCommander::FetchArgumentsAddress(), m_packet.Data(),
              static_cast<std::size_t>(auDriverFormat::RoundToTransfer(m_lastFramePacketLength)));
  auSIFCommander::SendAsynchronousCommand(auSIFCommand_Sys_FramePacket, m_lastFramePacketLength, 0);
  // The packet has been copied out, so it can be emptied at once; whatever is enqueued from here
  // on belongs to the next frame's packet.
  m_packet.Reset();
  auPerformanceManager::SetCounterValue(auPerformanceCounter_FramePacketTransmitTime,
                                        Seconds(transmit.GetElapsedMicroseconds()));

  m_beginFrameTime = Seconds(whole.GetElapsedMicroseconds());
  auPerformanceManager::SetCounterValue(auPerformanceCounter_BeginFrameTime, m_beginFrameTime);
}

void auAudioDevice_PlayStation2::DoEndFrame() {
  auStopwatch whole;
  RecalcVoice3DPositions();
  m_endFrameTime = auAudioDevicePS2Impl::Seconds(whole.GetElapsedMicroseconds());
  auPerformanceManager::SetCounterValue(auPerformanceCounter_EndFrameTime, m_endFrameTime);
}

// Partitioning first means that only the playing voices need sorting. The silent ones follow in no
// particular order, but still get a rank: with two of five voices playing, those two get 100 and
// 101 and the rest 102 to 104. The list itself is reordered, so a voice's index must not be kept
// across frames.
void auAudioDevice_PlayStation2::RecalcVoice3DPositions() {
  const auto playingEnd = std::partition(m_voices3D.begin(), m_voices3D.end(),
                                         [](const auVoice3D_PlayStation2* voice) { return voice->IsClientPlaying(); });
  m_voices3DPlayingEnd = static_cast<std::size_t>(playingEnd - m_voices3D.begin());
  std::sort(m_voices3D.begin(), playingEnd, auVoice3D_PlayStation2::IsHigherPriority);
  int rank = auAudioDevicePS2Impl::kFirstRank;
  for (auVoice3D_PlayStation2* voice : m_voices3D) voice->SetRank(rank++);
}

// Loudest here means nearest: listeners are compared by inverse distance and not by gain, although
// each has its own minimum distance coefficient. On a tie the earlier listener in the list stays.
// The outputs are written only when a listener is taken, so callers must test for null before
// using them.
const auMicrophone3D_PlayStation2* auAudioDevice_PlayStation2::FindLoudestMicrophone(
    const auVoice3D_PlayStation2& voice, mlVector3D& perceived, float& inverseDistance, float& gain, float& pan,
    const auMicrophone3D* preferred) const {
  using namespace auAudioDevicePS2Impl;
  float minimum = 0.0f;
  float maximum = 0.0f;
  voice.GetMinMaxDistance(minimum, maximum);
  const auMicrophone3D_PlayStation2* taken = nullptr;
  for (const auMicrophone3D_PlayStation2* microphone : m_microphones) {
    // A preferred listener that is not in this device's list matches nothing, which gives a null
    // result.
    if (!microphone || (preferred && microphone != preferred)) continue;
    const mlVector3D& position = microphone->GetPosition();
    mlVector3D heard;
    voice.GetPerceivedPosition(position, microphone->GetForward(), microphone->GetUp(), heard);
    float distance = mlDistanceBetween(position, heard);
    // Keeps the division below finite when voice and listener coincide; the inverse is then at
    // most 10000.
    if (distance < kMinimumDistance) distance = kMinimumDistance;
    const float inverse = 1.0f / distance;

    float thisPan = 0.0f;
    // Very close to the listener the direction is unreliable, so the pan stays at 0, the centre. A
    // voice 0.0005 away has an inverse of 2000, above the limit of 1000, and is not panned.
    if (inverse <= kMaximumPanInverse) {
      const mlVector3D direction = (heard - position) * inverse;
      // The product of the unit direction with the axis across forward and up is the sideways part
      // of the direction: near 0 for a voice straight ahead or behind, near 1 in size for one
      // directly to a side.
      thisPan = direction * mlVectorCross(microphone->GetForward(), microphone->GetUp());
      // Cubing keeps the sign and pulls small pans towards the centre: 0.5 becomes 0.125.
      if (g_auUsePanningAttenuation) thisPan = thisPan * thisPan * thisPan;
      thisPan = std::clamp(thisPan, -1.0f, 1.0f);
    }
    if (g_auUsePanningAttenuation)
      thisPan = std::clamp(thisPan * distance / (minimum * g_auPanningAttenuationCoefficient), -1.0f, 1.0f);

    // The gain is full inside the effective minimum distance and falls with the inverse of
    // distance beyond it. With a minimum of 10, a coefficient of 0.5 and a distance of 20 it is 5
    // / 20, or 0.25.
    const float effectiveMinimum = minimum * microphone->GetMinDistanceCoefficient();
    const float thisGain = std::clamp(effectiveMinimum * inverse, 0.0f, 1.0f);

    // The first listener that qualifies is taken unconditionally, so the caller's initial
    // inverseDistance is never compared.
    if (!taken || inverse > inverseDistance) {
      taken = microphone;
      perceived = heard;
      inverseDistance = inverse;
      gain = thisGain;
      pan = thisPan;
    }
  }
  return taken;
}

// Two frames are run because the sending is asynchronous: the second one waits for the first
// packet's command to complete before it sends its own, and it also parses the status requested by
// the first.
void auAudioDevice_PlayStation2::DoFlushState() {
  for (int i = 0; i < 2; ++i) {
    BeginFrame();
    EndFrame();
  }
}

// Each request for this id returns the same controller, which stays the device's property; any
// other id gives null.
auAudioDeviceExtension* auAudioDevice_PlayStation2::DoCreateExtension(qorString id) {
  if (auAudioDeviceExtension::IsEqualExtensionID(id, auAudioDeviceExtension_DolbySurroundController::ExtensionID))
    return m_surroundController;
  return nullptr;
}

void auAudioDevice_PlayStation2::DoDeleteExtension(auAudioDeviceExtension* extension) {
  if (extension != m_surroundController) DeleteOwnedExtension(extension);
}

// The choice is kept in the global, so a later DoStartup sends it to the driver again.
void auAudioDevice_PlayStation2::DoSetMono(bool mono) {
  g_auForceMonoPan = mono;
  SendMasterOptions();
}

auMicrophone3D* auAudioDevice_PlayStation2::DoCreateMicrophone3D(unsigned int attributes) {
  return auAudioDevicePS2Impl::CreateListed<auMicrophone3D_PlayStation2>(*this, m_microphones, attributes);
}

void auAudioDevice_PlayStation2::DoDeleteMicrophone3D(auMicrophone3D* microphone) {
  auAudioDevicePS2Impl::DeleteListed(m_microphones, microphone);
}

auVoice3D* auAudioDevice_PlayStation2::DoCreateVoice3D(unsigned int attributes) {
  return auAudioDevicePS2Impl::CreateListed<auVoice3D_PlayStation2>(*this, m_voices3D, attributes);
}

void auAudioDevice_PlayStation2::DoDeleteVoice3D(auVoice3D* voice) {
  auAudioDevicePS2Impl::DeleteListed(m_voices3D, voice);
}

auVoiceImmediate* auAudioDevice_PlayStation2::DoCreateVoiceImmediate(unsigned int attributes) {
  return auAudioDevicePS2Impl::CreateListed<auVoiceImmediate_PlayStation2>(*this, m_voicesImmediate, attributes);
}

void auAudioDevice_PlayStation2::DoDeleteVoiceImmediate(auVoiceImmediate* voice) {
  auAudioDevicePS2Impl::DeleteListed(m_voicesImmediate, voice);
}

// Effects, tone libraries and music streams are not listed, so the frame loops do not visit them
// and deleting one is a plain delete.
auDigitalFx* auAudioDevice_PlayStation2::DoCreateDigitalFx(unsigned int attributes) {
  return new auDigitalFx_PlayStation2(*this, attributes);
}

void auAudioDevice_PlayStation2::DoDeleteDigitalFx(auDigitalFx* fx) {
  delete fx;
}

auToneLibrary* auAudioDevice_PlayStation2::DoCreateToneLibrary(unsigned int attributes) {
  return new auToneLibrary_PlayStation2(*this, attributes);
}

void auAudioDevice_PlayStation2::DoDeleteToneLibrary(auToneLibrary* library) {
  delete library;
}

auMusicStream* auAudioDevice_PlayStation2::DoCreateMusicStream(unsigned int attributes) {
  return new auMusicStream_PlayStation2(*this, attributes);
}

void auAudioDevice_PlayStation2::DoDeleteMusicStream(auMusicStream* stream) {
  delete stream;
}

// The operation is 0 to open an archive and 1 to close it; both names follow in the order given.
void auAudioDevice_PlayStation2::SendZipCommand(int operation, const qorString& name, const qorString& second) {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_QOR_Pakkel_Command);
  transport << operation << name << second;
  transport.ExecuteCommand();
}

void auAudioDevice_PlayStation2::DoOpenZipArchive(const qorString& name, const qorString& second) {
  SendZipCommand(0, name, second);
}

void auAudioDevice_PlayStation2::DoCloseZipArchive(const qorString& name, const qorString& second) {
  SendZipCommand(1, name, second);
}

// The driver's report is a frame old and may name a voice that has since been deleted. Such a
// handle, say 137, is shown as the text <137>.
qorString auAudioDevice_PlayStation2::ToneNameOfHandle(int handle) const {
  for (const auVoice3D_PlayStation2* voice : m_voices3D)
    if (voice->GetHandle() == handle) return voice->GetToneName();
  for (const auVoiceImmediate_PlayStation2* voice : m_voicesImmediate)
    if (voice->GetHandle() == handle) return voice->GetToneName();
  return qorInternal::FormatDebugString("<%d>", handle);
}

void auAudioDevice_PlayStation2::DoRefreshDebugManager() const {
  auDebugManager& manager = auDebugManager::GetInstance();
  // Runs on through both loops, so that the two kinds of voice share one table: after three 3-D
  // voices at 0 to 2, the first immediate voice gets 3.
  int index = 0;
  for (const auVoice3D_PlayStation2* voice : m_voices3D) {
    auDebugVoiceInformation record = auAudioDevicePS2Impl::DebugRecordOf(*this, *voice);
    record.position = voice->GetPosition();
    record.velocity = voice->GetVelocity();
    float maximum = 0.0f;
    voice->GetMinMaxDistance(record.minimumDistance, maximum);
    record.effectivePitch = voice->GetEffectivePitch();
    record.loudnessSum = voice->GetLoudnessSum();
    record.priorityGroup = voice->GetPriorityGroup();
    record.rank = voice->GetRank();
    manager.SetVoiceInformation(index++, record);
  }
  for (const auVoiceImmediate_PlayStation2* voice : m_voicesImmediate) {
    auDebugVoiceInformation record = auAudioDevicePS2Impl::DebugRecordOf(*this, *voice);
    record.panOrAngle = voice->GetPanOrAngle();
    manager.SetVoiceInformation(index++, record);
  }
  for (int i = 0; i < auDriverFormat::kHardwareVoiceCount; ++i) {
    // A reserved channel gets a fixed label and an empty one keeps the record's default name. Any
    // other value is a voice handle and is looked up.
    const std::uint32_t owner = m_status.owners[i];
    auDebugChannelInformation channel;
    channel.owner = owner;
    if (owner == auDriverFormat::kOwnerReserved)
      channel.name = "<reserved>";
    else if (owner != auDriverFormat::kHandleEmpty)
      channel.name = ToneNameOfHandle(static_cast<int>(owner));
    manager.SetChannelInformation(i, channel);
  }

  auDebugProfileInformation profile;
  profile.beginFrameTime = m_beginFrameTime;
  profile.endFrameTime = m_endFrameTime;
  // The field names count from one and the array from zero, so counters 10 to 12 are elements 9 to
  // 11.
  for (int i = 0; i < 3; ++i) profile.driverCounters10to12[i] = m_status.counters[9 + i];
  profile.iopBeginFrameTime = m_iopBeginFrameTime;
  profile.iopEndFrameTime = m_iopEndFrameTime;
  profile.iopProcessFramePacketTime = m_iopProcessFramePacketTime;
  for (int i = 0; i < 9; ++i) profile.driverCounters1to9[i] = m_status.counters[i];
  profile.lastFramePacketLength = m_lastFramePacketLength;
  manager.SetProfileInformation(profile);
  manager.SetExtraInformation(auDebugExtraInformation{m_pendingToneLibraryLoads});

  // The priority lists cost parsing time, so they are collected only once the debug display has
  // been refreshed. This first call switches collection on and returns without them; later calls
  // show what ParseStatus has gathered since. The flag then stays on.
  if (!m_collectPriorityResults) {
    m_collectPriorityResults = true;
    // The method is const but only the flag is mutable, so the cast is needed to reserve room in
    // the lists. It relies on the device object itself not being declared const.
    auto& status = const_cast<auDeviceStatus_PS2&>(m_status);
    status.managed.reserve(auAudioDevicePS2Impl::kPriorityListReserve);
    status.stealable.reserve(auAudioDevicePS2Impl::kPriorityListReserve);
    return;
  }
  for (const auto& record : m_status.managed)
    manager.AddPriorityManagedInformation({{record.value[0], record.value[1], record.value[2]}});
  for (const auto& record : m_status.stealable)
    manager.AddPriorityStealableInformation({{record.value[0], record.value[1], record.value[2]}});
}

void auAudioDevice_PlayStation2::DoAudit_ShowSoundMemoryFragmentationReport() {
  auSIFTransport_PS2 transport(auSIFTransportMode_Immediate);
  transport.BeginCommand(auSIFCommand_Debug_ShowSPUFragmentationReport);
  transport.ExecuteCommand();
}

void auAudioDevice_PlayStation2::DoAudit_ShowCommandQueueProfileReport() {
  auSIFCommander::TraceCommandProfileReport();
  // Resetting after the trace makes each report cover only the commands since the previous one.
  auSIFCommander::ResetCommandProfile();
}

void auAudioDevice_PlayStation2::QueueEEToIOPTransfer(void* data, unsigned int size, unsigned int iopAddress,
                                                      int notifyTag, int handle) {
  for (auEEToIOPTransferSlot& slot : m_transferSlots) {
    if (!slot.IsFree()) continue;
    // The slot is given the device so that its completion notice, marked with notifyTag, can go
    // into the frame packet.
    slot.StartTransfer(this, data, size, iopAddress, notifyTag, handle);
    return;
  }
  // A request is not held back until a slot frees up, so callers must keep at most
  // kTransferSlotCount transfers going at once.
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "Sound device: a transfer for handle %d while all %d slots are busy\n", handle, kTransferSlotCount));
  qorFatalErrorMinimal();
}

// Slots are matched by handle alone, without asking whether they are free, and the search ends at
// the first match. Call it only for a handle that has been given to QueueEEToIOPTransfer.
void auAudioDevice_PlayStation2::CancelAllEEToIOPTransfers(int handle) {
  for (auEEToIOPTransferSlot& slot : m_transferSlots) {
    if (slot.GetHandle() != handle) continue;
    slot.CancelTransfer();
    return;
  }
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("Sound device: no transfer slot ever carried handle %d\n", handle));
  qorFatalErrorMinimal();
}
