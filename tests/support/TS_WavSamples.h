// The 16-bit samples of a WAV file the game wrote (its "data" chunk, channels interleaved); empty when the
// file is missing or has no such chunk; where two mixes part. Header-only.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ts {

inline std::vector<std::int16_t> WavSamples(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "data") == 0) {
      samples.resize(std::min<std::size_t>(size, bytes.size() - at - 8) / 2);
      std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
      break;
    }
    at += 8 + size;
  }
  return samples;
}

// The index of the first sample in which two mixes differ; the shorter one's length when they never do.
inline std::size_t FirstDifferingSample(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
  const std::size_t length = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < length; ++k)
    if (a[k] != b[k]) return k;
  return length;
}

// The display refresh (60000/1001 a second) a sample of a 48 kHz stereo mix falls in.
inline double RefreshOfSample(std::size_t sample) {
  return static_cast<double>(sample / 2) / 48000.0 * 60000.0 / 1001.0;
}

}  // namespace ts
