/*
 * Encodes samples block by block through an exhaustive search: each pairing of predictor and shift
 * is run over the block, and the one with the smallest summed squared error is packed. Every trial
 * starts from the decoder history left by the previous block's winner, so blocks must be encoded
 * in order. Errors are measured on the output of the driver's own decode function, which also
 * supplies the optional reconstruction.
 */
#include "tools/sound/TL_AdpcmEncoder.h"

#include "platform/iop/IOP_Adpcm.h"

#include <cmath>
#include <limits>

namespace tools::sound {
namespace {

using platform::iop::sound::AdpcmDecodeSample;
using platform::iop::sound::AdpcmHistory;
using platform::iop::sound::kAdpcmBlockBytes;
using platform::iop::sound::kAdpcmBlockSamples;
using platform::iop::sound::kAdpcmMaxShift;
using platform::iop::sound::kAdpcmPredictors;

struct Trial {
  std::int64_t error = 0;
  int nibbles[kAdpcmBlockSamples];
  AdpcmHistory history;
  std::int16_t decoded[kAdpcmBlockSamples];
};

// Encodes one block with a fixed predictor and shift: each nibble is the one whose reconstruction lands
// nearest its sample.
void Try(const std::int16_t* in, int predictor, int shift, const AdpcmHistory& start, Trial& trial) {
  trial.error = 0;
  trial.history = start;
  const int step = 4096 >> shift;
  for (int i = 0; i < kAdpcmBlockSamples; ++i) {
    const AdpcmHistory before = trial.history;
    int best = 0;
    std::int64_t bestError = std::numeric_limits<std::int64_t>::max();
    // The prediction only centres the search. Coefficients are in 64ths, so adding 32 before the
    // shift by 6 rounds to nearest.
    const int predicted = (platform::iop::sound::kAdpcmCoefficients[predictor][0] * before.previous +
                           platform::iop::sound::kAdpcmCoefficients[predictor][1] * before.beforePrevious + 32) >>
                          6;
    const int guess = static_cast<int>(std::lround(static_cast<double>(in[i] - predicted) / step));
    // Neighbours of the guess are decoded too, and the real decoded error decides between them.
    for (int nibble = guess - 1; nibble <= guess + 1; ++nibble) {
      if (nibble < -8 || nibble > 7) continue;
      // Decoding advances the history it is given, so each candidate works on a copy.
      AdpcmHistory h = before;
      const std::int64_t e = in[i] - AdpcmDecodeSample(nibble, shift, predictor, h);
      if (e * e < bestError) {
        bestError = e * e;
        best = nibble;
      }
    }
    // Still at the maximum means all three candidates were outside -8..7, as with a guess of 12
    // (11 to 13), so the nearer end is taken.
    if (bestError == std::numeric_limits<std::int64_t>::max()) best = guess < -8 ? -8 : 7;
    trial.nibbles[i] = best;
    trial.decoded[i] = static_cast<std::int16_t>(AdpcmDecodeSample(best, shift, predictor, trial.history));
    const std::int64_t e = in[i] - trial.decoded[i];
    trial.error += e * e;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeAdpcm(const std::vector<std::int16_t>& samples, const AdpcmLoop& loop,
                                      std::vector<std::int16_t>* reconstruction) {
  // Rounds up: 29 samples give (29 + 27) / 28 = 2 blocks. Empty input still gives one silent
  // block, which carries the end flag.
  const std::size_t blocks = samples.empty() ? 1 : (samples.size() + kAdpcmBlockSamples - 1) / kAdpcmBlockSamples;
  std::vector<std::uint8_t> out(blocks * kAdpcmBlockBytes, 0);
  if (reconstruction) reconstruction->clear();
  const std::size_t loopBlock = loop.start / kAdpcmBlockSamples;
  AdpcmHistory history;
  for (std::size_t b = 0; b < blocks; ++b) {
    std::int16_t in[kAdpcmBlockSamples] = {};
    for (int i = 0; i < kAdpcmBlockSamples; ++i) {
      const std::size_t at = b * kAdpcmBlockSamples + i;
      if (at < samples.size()) in[i] = samples[at];
    }
    Trial best, trial;
    best.error = std::numeric_limits<std::int64_t>::max();
    int bestPredictor = 0, bestShift = 0;
    for (int predictor = 0; predictor < kAdpcmPredictors; ++predictor)
      for (int shift = 0; shift <= kAdpcmMaxShift; ++shift) {
        Try(in, predictor, shift, history, trial);
        // The strict comparison keeps the earliest pairing on a tie, so the lower predictor wins,
        // then the lower shift.
        if (trial.error < best.error) {
          best = trial;
          bestPredictor = predictor;
          bestShift = shift;
        }
      }
    std::uint8_t* block = &out[b * kAdpcmBlockBytes];
    block[0] = static_cast<std::uint8_t>(bestShift | (bestPredictor << 4));
    std::uint8_t flags = 0;
    if (loop.repeat && b == loopBlock) flags |= platform::iop::sound::kAdpcmLoopStart;
    if (b + 1 == blocks) {
      flags |= platform::iop::sound::kAdpcmLoopEnd;
      if (loop.repeat) flags |= platform::iop::sound::kAdpcmLoopRepeat;
    }
    block[1] = flags;
    // Even samples fill the low half of a byte and odd ones the high half. The mask keeps a
    // negative nibble's low four bits, so -3 becomes 0xD. The OR relies on the buffer starting
    // zeroed.
    for (int i = 0; i < kAdpcmBlockSamples; ++i)
      block[2 + i / 2] |= static_cast<std::uint8_t>((best.nibbles[i] & 0x0F) << ((i & 1) ? 4 : 0));
    history = best.history;
    if (reconstruction) reconstruction->insert(reconstruction->end(), best.decoded, best.decoded + kAdpcmBlockSamples);
  }
  return out;
}

}  // namespace tools::sound
