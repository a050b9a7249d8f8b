// The sound driver's tone-library file (".tlb"): ADPCM tones and sequences of timed notes. All numbers are
// little-endian; offsets count from the start of the file.
//   header   kBankHeaderBytes at 0
//   tones    tone count records of kBankToneBytes at the tone table offset
//   sequences sequence count records of kBankSequenceBytes at the sequence table offset
//   events   event count records of kBankEventBytes at the event table offset
//   samples  the ADPCM data of every tone, kAdpcmBlockBytes blocks, at the sample data offset
#pragma once
#include <cstdint>

namespace platform::iop::sound {

constexpr char kBankSignature[4] = {'T', 'L', 'B', '1'};

constexpr int kBankHeaderBytes = 36;
constexpr int kBankHeaderSignature = 0;
constexpr int kBankHeaderToneCount = 4;
constexpr int kBankHeaderSequenceCount = 8;
constexpr int kBankHeaderToneTable = 12;
constexpr int kBankHeaderSequenceTable = 16;
constexpr int kBankHeaderEventTable = 20;
constexpr int kBankHeaderEventCount = 24;
constexpr int kBankHeaderSampleData = 28;
constexpr int kBankHeaderSampleBytes = 32;

constexpr int kBankNameBytes = 32;  // NUL-terminated, NUL-padded

constexpr int kBankToneBytes = 48;
constexpr int kBankToneName = 0;
constexpr int kBankToneSampleOffset = 32;           // from the sample data, a multiple of 16
constexpr int kBankToneSampleBytes = 36;            // a multiple of 16; 0 for a noise tone
constexpr int kBankToneSampleRate = 40;             // Hz: the rate at pitch 1.0
constexpr int kBankToneFlags = 44;                  // 16 bits
constexpr int kBankToneRootNote = 46;               // the note a sequence plays at the tone's own rate
constexpr std::uint16_t kToneNoise = 0x0001;        // white noise at a noise clock's rate, no samples
constexpr std::uint16_t kToneNoiseClock1 = 0x0002;  // noise clock 1 rather than 0

constexpr int kBankSequenceBytes = 48;
constexpr int kBankSequenceName = 0;
constexpr int kBankSequenceFirstEvent = 32;
constexpr int kBankSequenceEventCount = 36;
constexpr int kBankSequenceLength = 40;  // frames at 48 kHz; the sequence ends there

constexpr int kBankEventBytes = 12;
constexpr int kBankEventStart = 0;      // frames at 48 kHz from the sequence's start
constexpr int kBankEventLength = 4;     // frames
constexpr int kBankEventTone = 8;       // 16 bits: tone index in the same library
constexpr int kBankEventNote = 10;      // 8 bits
constexpr int kBankEventVelocity = 11;  // 8 bits, 0..127

constexpr int kBankMinSampleRate = 1000;
constexpr int kBankMaxSampleRate = 96000;
constexpr int kBankMaxTones = 4096;
constexpr int kBankMaxSequences = 1024;
constexpr int kBankMaxEvents = 65536;

}  // namespace platform::iop::sound
