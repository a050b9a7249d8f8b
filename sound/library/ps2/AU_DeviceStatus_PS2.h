// What the sound driver reported in its status buffer at the end of its last frame: timings, counters,
// the owners of its hardware voices, the playing handles, stream positions, running sequencers and
// priority decisions. Parsed once per frame from the copy the device fetched.
#pragma once
#include "sound/library/ps2/AU_DriverFormat_PS2.h"

#include <cstdint>
#include <utility>
#include <vector>

struct auDeviceStatus_PS2 {
  struct PriorityResult {
    int value[auDriverFormat::kPriorityRecordWords];
  };

  auDeviceStatus_PS2();

  // Reads the buffer as the driver lays it out. Every word is checked to lie inside the buffer and every
  // count against the words left; more than 48 hardware-voice owners and a wrong end marker are fatal,
  // after one debug line naming the offset and the check. Priority records are kept only when `collect`.
  void Parse(const std::uint8_t* data, int size, bool collectPriority);

  bool IsPlaying(int handle) const;
  bool IsSequencerRunning(int handle) const;
  // The next tune part of the first pair with that stream handle, or -1.
  int GetNextTunePartIndex(int handle) const;

  std::uint32_t iopBeginFrameMicros = 0;
  std::uint32_t iopEndFrameMicros = 0;
  std::uint32_t iopProcessPacketMicros = 0;
  std::uint32_t counters[auDriverFormat::kStatusCounterCount] = {};
  int pendingToneLibraryLoads = 0;
  std::uint32_t owners[auDriverFormat::kHardwareVoiceCount];
  std::vector<std::uint32_t> playing;      // ascending
  std::vector<std::pair<int, int>> pairs;  // stream handle, next tune part index
  std::vector<std::uint32_t> sequencers;   // ascending
  std::vector<PriorityResult> managed;
  std::vector<PriorityResult> stealable;
};
