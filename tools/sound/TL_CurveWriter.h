// Writes the curves files that the maths library's function class reads (".acv"): big-endian 16-bit words,
// a version, a curve count, then the first curve's point count and its (output, input) pairs. Header-only,
// so that the tests and the seed generator use it as the disc's curve tool does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools::sound {

struct CurvePoint {
  int input;   // 0 to 255
  int output;  // 0 to 255
};

inline constexpr std::uint16_t kCurveFileVersion = 4;

inline std::string CurveFile(const std::vector<CurvePoint>& points, std::uint16_t curveCount = 1) {
  std::string bytes;
  auto word = [&bytes](int value) {
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(value & 0xFF));
  };
  word(kCurveFileVersion);
  word(curveCount);
  word(static_cast<int>(points.size()));
  for (const CurvePoint& point : points) {
    word(point.output);
    word(point.input);
  }
  return bytes;
}

}  // namespace tools::sound
