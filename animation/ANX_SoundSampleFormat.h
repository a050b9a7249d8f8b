// The sound cue's sample file: a RIFF wave file of 16-bit mono samples at 44.1 kHz, whose samples are the
// first "data" chunk found on a 4-byte boundary. Shared by the loader, the tone generator, tests and seeds.
#pragma once
#include <cstdint>

namespace anxSoundSampleFormat {

// The file's size in bytes over this is its length in seconds (header bytes included).
constexpr float kBytesPerSecond = 88200.0f;
constexpr int kSampleRate = 44100;
constexpr int kBytesPerSample = 2;
// The chunks are searched in steps of this many bytes from the start of the file.
constexpr int kTagStep = 4;
// A chunk: its 4-byte tag, its 32-bit little-endian size, then its bytes.
constexpr int kChunkSizeOffset = 4;
constexpr int kChunkHeaderSize = 8;
constexpr char kDataTag[4] = {'d', 'a', 't', 'a'};

// The canonical 44-byte header before the samples: "RIFF", size, "WAVE", "fmt " chunk of 16, "data", size.
constexpr int kHeaderSize = 44;
constexpr int kDataTagOffset = 36;

}  // namespace anxSoundSampleFormat
