// What passes between the sound library and the sound driver "warblix3.irx" on the IOP: the RPC server,
// its command ids, the frame packet's record tags, the device status buffer's layout and the driver's SIF
// commands. Shared by the library, its tests, the fuzz targets and the tools.
#pragma once
#include <cstdint>

namespace auDriverFormat {

constexpr unsigned int kServerId = 0x00514E95;
// Both RPC buffers and the frame packet block.
constexpr int kBufferSize = 16128;
constexpr int kBufferAlignment = 64;
// RPC sizes and memory requests are whole multiples of this.
constexpr int kTransferGranule = 64;

constexpr int RoundToTransfer(int size) {
  return (size + kTransferGranule - 1) / kTransferGranule * kTransferGranule;
}

// Result strings of immediate RPCs occupy a fixed field after their length.
constexpr int kResultStringField = 128;
// Strings inside frame-packet records are cut to this length.
constexpr int kRecordStringMaximum = 250;

// The oldest driver the library speaks to (3.1.21.0155) and the library's own version pair.
constexpr unsigned int kMinimumDriverVersion = 0x3115009B;
constexpr unsigned int kLibraryVersion = 0x3112001C;
constexpr unsigned int kLibraryRevision = 6;

// Frame-packet record tags.
enum Tag : int {
  Tag_EndOfPacket = 1,
  Tag_NoiseClocks = 2,
  Tag_PlayVoice = 32,
  Tag_StopVoice = 33,
  Tag_VoiceUpdate = 34,
  Tag_SetVoiceTone = 35,
  Tag_RewindVoice = 36,
  Tag_EndOfVoices = 37,
  Tag_EffectsReturnLevel = 48,
  Tag_SelectEffect = 49,
  Tag_EffectsDelay = 50,
  Tag_EffectsFeedback = 51,
  Tag_StreamLoudness = 64,
  Tag_OpenStreamFile = 65,
  Tag_CloseStream = 66,
  Tag_PlayStream = 67,
  Tag_StopStream = 68,
  Tag_SwitchTune = 69,
  Tag_StreamDataArrived = 70,
  Tag_EndOfStreamData = 71,
  Tag_SetCurrentTunePart = 72,
  Tag_StreamChannelLoudness = 73,
};
// A voice update record with its tag: tag, handle, two unsigned shorts, pitch, key, two mix levels.
constexpr int kVoiceUpdateRecordSize = 28;

// Device status buffer: 4-byte little-endian words in this order.
constexpr int kStatusIopBeginFrameTime = 0;
constexpr int kStatusIopEndFrameTime = 1;
constexpr int kStatusIopProcessPacketTime = 2;
constexpr int kStatusFirstCounter = 3;
constexpr int kStatusCounterCount = 12;
constexpr int kStatusPendingToneLibraryLoads = 15;
// Then: owner count and owners, pair count and pairs, sequencer count and handles, managed priority count
// and records, stealable priority count and records, end marker.
constexpr int kStatusFixedWords = 16;
constexpr int kHardwareVoiceCount = 48;
constexpr int kPriorityRecordWords = 3;
constexpr std::uint32_t kStatusEndMarker = 0xCAFEF00D;

// Owners of hardware voices and handles in the status.
constexpr std::uint32_t kHandleEmpty = 0xFFFFFFFF;
constexpr std::uint32_t kOwnerReserved = 0x10000;

// SIF commands the driver sends to the EE: the header's word at offset 4 (fatal error: the message's
// main-memory address) and at offset 12 (tray: 1 when open).
constexpr unsigned int kSifCommandTray = 2;
constexpr unsigned int kSifCommandFatalError = 3;
constexpr int kFatalErrorBufferSize = 512;

}  // namespace auDriverFormat

// Command ids of the driver's RPC server.
enum auSIFCommand : int {
  auSIFCommand_Sys_NOP = 0,
  auSIFCommand_Sys_VersionQuery = 1,
  auSIFCommand_Sys_Startup = 2,
  auSIFCommand_Sys_Shutdown = 3,
  auSIFCommand_Sys_FramePacket = 4,
  auSIFCommand_Sys_CommandBatch = 5,
  auSIFCommand_Sys_SetOptions = 6,
  auSIFCommand_Sys_QueryStatus = 7,
  auSIFCommand_Sys_QueryIOPMemory = 8,
  auSIFCommand_Sys_QuerySPUMemory = 9,
  auSIFCommand_Sys_QueryIOPLocalMemory = 10,
  auSIFCommand_Sys_QueryIOPStartupMemory = 11,
  auSIFCommand_Master_SilenceVoices = 12,
  auSIFCommand_Master_SetOptions = 13,
  auSIFCommand_VoiceImmediate_Create = 14,
  auSIFCommand_VoiceImmediate_Destroy = 15,
  auSIFCommand_VoiceImmediate_Update = 16,
  auSIFCommand_VoiceImmediate_SetTone = 17,
  auSIFCommand_VoiceImmediate_Play = 18,
  auSIFCommand_VoiceImmediate_Stop = 19,
  auSIFCommand_VoiceImmediate_Rewind = 20,
  auSIFCommand_VoiceImmediate_ConnectMIDIChannelSlave = 21,
  auSIFCommand_VoiceImmediate_Sort = 22,
  auSIFCommand_ToneLibrary_Create = 23,
  auSIFCommand_ToneLibrary_Destroy = 24,
  auSIFCommand_ToneLibrary_StringCommand = 25,
  auSIFCommand_ToneLibrary_Query = 26,
  auSIFCommand_DigitalFX_Command = 27,
  auSIFCommand_DigitalFX_StringCommand = 28,
  auSIFCommand_SoundStream_Create = 29,
  auSIFCommand_SoundStream_Destroy = 30,
  auSIFCommand_SoundStream_AllocateDMABuffer = 31,
  auSIFCommand_SoundStream_Command = 32,
  auSIFCommand_SoundStream_Query = 33,
  auSIFCommand_SoundStream_StringCommand = 34,
  auSIFCommand_SoundStream_SetChannelBalance = 35,
  auSIFCommand_SoundStream_ReserveBufferSpace = 36,
  auSIFCommand_SoundStream_ReserveChannels = 37,
  auSIFCommand_Debug_ShowSPUFragmentationReport = 38,
  auSIFCommand_QOR_Core_Command = 39,
  auSIFCommand_QOR_Pakkel_Command = 40,
  auSIFCommand_Count = 41,
};
