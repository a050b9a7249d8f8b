// What passes between the EE's sound library and the sound driver module "warblix3.irx": the RPC server and
// its command ids, the frame packet's record tags, the device status buffer's layout and the driver's SIF
// commands to the EE. Shared by the driver, the test writers and the fuzz targets.
#pragma once
#include <cstdint>

namespace platform::iop::sound {

constexpr unsigned kServerId = 0x00514E95;
constexpr std::uint32_t kDriverVersion = 0x3115009B;  // 3.1.21.0155
constexpr int kBufferBytes = 16128;                   // the EE's argument and result buffers

// RPC command ids.
enum Command : int {
  kSysNop = 0,
  kSysVersionQuery = 1,
  kSysStartup = 2,
  kSysShutdown = 3,
  kSysFramePacket = 4,
  kSysCommandBatch = 5,
  kSysSetOptions = 6,
  kSysQueryStatus = 7,
  kSysQueryIopMemory = 8,
  kSysQuerySpuMemory = 9,
  kSysQueryIopLocalMemory = 10,
  kSysQueryIopStartupMemory = 11,
  kMasterSilenceVoices = 12,
  kMasterSetOptions = 13,
  kVoiceCreate = 14,
  kVoiceDestroy = 15,
  kVoiceSetTone = 17,
  kVoiceConnectMidiChannelSlave = 21,
  kToneLibraryCreate = 23,
  kToneLibraryDestroy = 24,
  kToneLibraryStringCommand = 25,
  kToneLibraryQuery = 26,
  kDigitalFxStringCommand = 28,
  kStreamCreate = 29,
  kStreamDestroy = 30,
  kStreamAllocateDmaBuffer = 31,
  kStreamCommand = 32,
  kStreamReserveBufferSpace = 36,
  kStreamReserveChannels = 37,
  kDebugShowSpuFragmentationReport = 38,
  kPakkelCommand = 40,
  kCommandCount = 41,
};

// Command names, by id, for debug lines on both sides of the wire.
inline constexpr const char* kCommandNames[kCommandCount] = {
    "Sys_NOP",
    "Sys_VersionQuery",
    "Sys_Startup",
    "Sys_Shutdown",
    "Sys_FramePacket",
    "Sys_CommandBatch",
    "Sys_SetOptions",
    "Sys_QueryStatus",
    "Sys_QueryIOPMemory",
    "Sys_QuerySPUMemory",
    "Sys_QueryIOPLocalMemory",
    "Sys_QueryIOPStartupMemory",
    "Master_SilenceVoices",
    "Master_SetOptions",
    "VoiceImmediate_Create",
    "VoiceImmediate_Destroy",
    "VoiceImmediate_Update",
    "VoiceImmediate_SetTone",
    "VoiceImmediate_Play",
    "VoiceImmediate_Stop",
    "VoiceImmediate_Rewind",
    "VoiceImmediate_ConnectMIDIChannelSlave",
    "VoiceImmediate_Sort",
    "ToneLibrary_Create",
    "ToneLibrary_Destroy",
    "ToneLibrary_StringCommand",
    "ToneLibrary_Query",
    "DigitalFX_Command",
    "DigitalFX_StringCommand",
    "SoundStream_Create",
    "SoundStream_Destroy",
    "SoundStream_AllocateDMABuffer",
    "SoundStream_Command",
    "SoundStream_Query",
    "SoundStream_StringCommand",
    "SoundStream_SetChannelBalance",
    "SoundStream_ReserveBufferSpace",
    "SoundStream_ReserveChannels",
    "Debug_ShowSPUFragmentationReport",
    "QOR_Core_Command",
    "QOR_Pakkel_Command",
};

// Operations of kToneLibraryStringCommand, kToneLibraryQuery and kStreamCommand.
constexpr int kToneLibraryLoad = 0;
constexpr int kToneLibraryUnload = 1;
constexpr int kToneLibraryQueryCount = 2;
constexpr int kToneLibraryQueryName = 3;
constexpr int kToneLibraryTones = 0;
constexpr int kToneLibrarySequences = 1;
constexpr int kStreamStopFed = 4;
constexpr int kStreamSetPitchAndLoudness = 5;
constexpr int kStreamSetLooping = 7;
constexpr int kStreamSetBufferOptions = 8;
constexpr int kStreamSynchronise = 9;
constexpr int kPakkelOpen = 0;
constexpr int kPakkelClose = 1;

// Encoded strings in RPC arguments: an unsigned short length (aligned to 2), then the characters. A string
// result is the length and a field of kResultStringField bytes.
constexpr int kResultStringField = 128;

// Frame-packet record tags. Every record starts on a 4-byte boundary with its tag; a string in a record is
// a length byte, the characters, and padding to a multiple of 4 counted from the length byte.
enum Tag : std::uint32_t {
  kTagEnd = 1,
  kTagNoiseClocks = 2,
  kTagPlayVoice = 32,
  kTagStopVoice = 33,
  kTagVoiceUpdate = 34,
  kTagSetVoiceTone = 35,
  kTagRewindVoice = 36,
  kTagEndOfVoices = 37,
  kTagEffectsReturnLevel = 48,
  kTagSelectEffect = 49,
  kTagEffectsDelay = 50,
  kTagEffectsFeedback = 51,
  kTagStreamLoudness = 64,
  kTagOpenStream = 65,
  kTagCloseStream = 66,
  kTagPlayStream = 67,
  kTagStopStream = 68,
  kTagSwitchTune = 69,
  kTagStreamDataArrived = 70,
  kTagStreamDataEnd = 71,
  kTagSetTunePart = 72,
  kTagStreamChannelLoudness = 73,
};
constexpr int kVoiceUpdateBytes = 28;  // with the tag
constexpr int kRecordStringMax = 250;

// Voice volumes: 15-bit two's complement in the low bits; bit 14 set means phase-inverted.
constexpr int kVolumeFull = 16383;
constexpr std::uint32_t kVolumeMask = 0x7FFF;
constexpr std::uint32_t kVolumeSignBit = 0x4000;

constexpr int kHardwareVoices = 48;
constexpr std::uint32_t kOwnerNone = 0xFFFFFFFF;
constexpr std::uint32_t kOwnerStream = 0x10000;  // a hardware voice held by a stream channel

// The device status buffer: 4-byte words, in this order.
constexpr int kStatusBeginTime = 0;    // µs of platform time when the packet arrived
constexpr int kStatusEndTime = 1;      // µs when its processing ended
constexpr int kStatusProcessTime = 2;  // µs of processing
constexpr int kStatusCounters = 3;     // twelve counters (below)
constexpr int kStatusCounterCount = 12;
constexpr int kStatusPendingLoads = 15;  // tone-library loads not finished
constexpr int kStatusVoiceCount = 16;    // N, then N owner handles; then M pairs, K handles, P and Q triples
constexpr std::uint32_t kStatusEndMarker = 0xCAFEF00D;
constexpr int kStatusBytes = 1024;

// The twelve driver counters, in status order.
enum Counter {
  kCounterPackets,        // frame packets processed
  kCounterRecords,        // records in the last packet
  kCounterVoicesPlaying,  // hardware voices sounding after the packet
  kCounterVoicesStarted,  // plays that got a hardware voice, since start
  kCounterVoicesStolen,   // plays that took a hardware voice from a less important voice
  kCounterPlaysRefused,   // plays that found no hardware voice
  kCounterVoicesEnded,    // one-shots that reached their end
  kCounterStreamsPlaying,
  kCounterMixBlocks,       // 5 ms blocks mixed, since start
  kCounterSoundMemoryKiB,  // sound memory in use
  kCounterBanksLoaded,
  kCounterUnknownTones,  // plays of a tone no loaded library has
};

// Driver-to-EE SIF commands (16-byte header; see IOP_SifCommand.h).
constexpr unsigned kSifDiscTray = 2;    // header word 3: 1 when the tray is open
constexpr unsigned kSifFatalError = 3;  // header word 1: EE address of the message (in the startup buffer)
constexpr int kFatalBufferBytes = 512;

// Audio the driver produces: 48 kHz stereo, in blocks of 5 ms.
constexpr int kSampleRate = 48000;
constexpr int kBlockFrames = 240;
constexpr std::uint64_t kBlockNanoseconds = 5000000;

// The driver's file names and module arguments.
constexpr char kDriverModule[] = "warblix3.irx";
constexpr char kSoundLibraryModule[] = "libsd.irx";
constexpr char kMidiModule[] = "modmidi.irx";

}  // namespace platform::iop::sound
