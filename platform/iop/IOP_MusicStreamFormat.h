// The sound driver's stream file (".ms"): 1 to 8 channels of ADPCM in parts that link to the part that
// follows, and tunes that name the part they start with. All numbers are little-endian; offsets count from
// the start of the file. A part's blocks interleave the channels: block b of channel c lies at
//   data offset + part offset + (b × channels + c) × kAdpcmBlockBytes.
#pragma once
#include <cstdint>

namespace platform::iop::sound {

constexpr char kStreamSignature[4] = {'M', 'S', 'F', '1'};

constexpr int kStreamHeaderBytes = 32;
constexpr int kStreamHeaderSignature = 0;
constexpr int kStreamHeaderChannels = 4;
constexpr int kStreamHeaderSampleRate = 8;
constexpr int kStreamHeaderPartCount = 12;
constexpr int kStreamHeaderPartTable = 16;
constexpr int kStreamHeaderTuneCount = 20;
constexpr int kStreamHeaderTuneTable = 24;
constexpr int kStreamHeaderData = 28;

constexpr int kStreamPartBytes = 16;
constexpr int kStreamPartOffset = 0;  // from the data offset
constexpr int kStreamPartBlocks = 4;  // blocks per channel
constexpr int kStreamPartNext = 8;    // signed: the part that follows, -1 for the tune's last
constexpr std::int32_t kStreamNoPart = -1;

constexpr int kStreamTuneBytes = 36;
constexpr int kStreamTuneName = 0;  // 32 bytes, NUL-terminated
constexpr int kStreamTuneFirstPart = 32;
constexpr int kStreamNameBytes = 32;

constexpr int kStreamMaxChannels = 8;
constexpr int kStreamMaxParts = 4096;
constexpr int kStreamMaxTunes = 256;

}  // namespace platform::iop::sound
