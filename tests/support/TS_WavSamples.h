// The 16-bit samples of a WAV file the game wrote (its "data" chunk, channels interleaved); empty when the
// file is missing or has no such chunk; where two mixes first differ, the refresh a sample falls in and how
// loud a difference is. Header-only.
#pragma once
#include <algorithm>
#include <cmath>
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

// The first sample index at which two mixes differ; the shorter's length when they never do.
inline std::size_t FirstDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
  const std::size_t length = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < length; ++k)
    if (a[k] != b[k]) return k;
  return length;
}

// The display refresh (60000/1001 a second, counted from the mix's start) that a sample index of the game's
// 48 kHz stereo mix falls in.
inline double RefreshOfSample(std::size_t sample) {
  return static_cast<double>(sample / 2) / 48000.0 * 60000.0 / 1001.0;
}

// The loudest 50 ms of the difference between two mixes from the sample index `from` on: its root mean square.
inline double LoudestDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b,
                                std::size_t from) {
  const std::size_t length = std::min(a.size(), b.size());
  const std::size_t window = 4800;
  double loudest = 0.0;
  for (std::size_t at = from; at + window <= length; at += window / 2) {
    double sum = 0.0;
    for (std::size_t k = at; k < at + window; ++k) {
      const double d = static_cast<double>(a[k]) - static_cast<double>(b[k]);
      sum += d * d;
    }
    loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
  }
  return loudest;
}

}  // namespace ts
