// The sound processor's 4-bit ADPCM: 16-byte blocks of 28 samples. Byte 0 holds the shift (low 4 bits, 0 to
// 12) and the predictor (high 4 bits, 0 to 4); byte 1 the loop flags; bytes 2-15 the samples, low nibble
// first. Header-only: the driver and the encoder in tools/ share it. A sample is the signed nibble scaled by 4096 >>
// shift plus the prediction from the two samples before it, clamped to 16 bits.
#pragma once
#include <cstdint>

namespace platform::iop::sound {

constexpr int kAdpcmBlockBytes = 16;
constexpr int kAdpcmBlockSamples = 28;
constexpr int kAdpcmPredictors = 5;
constexpr int kAdpcmMaxShift = 12;

// Loop flags (byte 1): the block starts the loop; the block ends the sound, and the end jumps back to the
// loop start instead of stopping.
constexpr std::uint8_t kAdpcmLoopEnd = 0x01;
constexpr std::uint8_t kAdpcmLoopRepeat = 0x02;
constexpr std::uint8_t kAdpcmLoopStart = 0x04;

// Prediction coefficients, in 64ths: predicted = (c0 × previous + c1 × the one before + 32) >> 6.
inline constexpr int kAdpcmCoefficients[kAdpcmPredictors][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};

struct AdpcmHistory {
  int previous = 0;
  int beforePrevious = 0;
};

// One sample from its nibble (-8 to 7); updates the history. The encoder and the decoder both use it.
inline int AdpcmDecodeSample(int nibble, int shift, int predictor, AdpcmHistory& history) {
  int value = (nibble * 4096) >> shift;
  int predicted = (kAdpcmCoefficients[predictor][0] * history.previous +
                   kAdpcmCoefficients[predictor][1] * history.beforePrevious + 32) >>
                  6;
  int sample = value + predicted;
  if (sample > 32767) sample = 32767;
  if (sample < -32768) sample = -32768;
  history.beforePrevious = history.previous;
  history.previous = sample;
  return sample;
}

// The block's header byte is valid (shift and predictor in range).
inline bool AdpcmBlockValid(const std::uint8_t* block) {
  return (block[0] & 0x0F) <= kAdpcmMaxShift && (block[0] >> 4) < kAdpcmPredictors;
}

// Decodes the 28 samples of a valid block into `out`.
inline void AdpcmDecodeBlock(const std::uint8_t* block, std::int16_t* out, AdpcmHistory& history) {
  const int shift = block[0] & 0x0F;
  const int predictor = block[0] >> 4;
  for (int i = 0; i < kAdpcmBlockSamples; ++i) {
    const int byte = block[2 + i / 2];
    int nibble = (i & 1) ? byte >> 4 : byte & 0x0F;
    if (nibble >= 8) nibble -= 16;
    out[i] = static_cast<std::int16_t>(AdpcmDecodeSample(nibble, shift, predictor, history));
  }
}

}  // namespace platform::iop::sound
