// Turns 16-bit samples into the sound driver's 4-bit ADPCM blocks: for every block, the predictor and
// shift whose reconstruction comes closest. The reconstruction it hands back is what the driver's decoder
// will play, sample for sample.
#pragma once
#include <cstdint>
#include <vector>

namespace tools::sound {

struct AdpcmLoop {
  bool repeat = false;    // the end jumps back to the loop start instead of stopping
  std::size_t start = 0;  // the loop start, in samples (rounded down to its block)
};

// Encodes `samples`, padded with silence to whole blocks of 28. The last block carries the end flag (with
// the repeat flag when looping); the loop start's block carries the start flag.
std::vector<std::uint8_t> EncodeAdpcm(const std::vector<std::int16_t>& samples, const AdpcmLoop& loop = {},
                                      std::vector<std::int16_t>* reconstruction = nullptr);

}  // namespace tools::sound
