// The recorded input file "InputData_%d.bcd": a plain run of records in little-endian byte order, no file
// header. Each record is a 32-bit header (bits 0-26 the playback frame at which it takes effect, bits 27-30
// which axes follow, bit 31 whether a button word follows), then the button word, then the announced axes
// (32-bit floats) in the order axis 0 to 3. The game's playback and the disc tool's writer share these tables.
#pragma once
#include <cstdint>

namespace gmInputRecordFormat {

constexpr const char* c_fileNameFormat = "InputData_%d.bcd";
constexpr std::uint32_t c_frameMask = 0x07FFFFFFu;
constexpr std::uint32_t c_buttonsPresent = 0x80000000u;
constexpr int c_buttonCount = 15;
constexpr int c_axisCount = 4;
constexpr int c_partCount = 21;

// The recorded buttons in bit order: recorded button k is bit k + 1 of the button word (bit 0 unused).
constexpr int c_recordPartArray[c_buttonCount] = {15, 11, 14, 9, 1, 2, 3, 4, 8, 5, 6, 7, 12, 16, 10};
// The recorded axes: the left stick's x and y, the right stick's x and y.
constexpr int c_recordAxisArray[c_axisCount] = {17, 18, 19, 20};
// The header bit announcing each axis.
constexpr std::uint32_t c_axisFlagArray[c_axisCount] = {0x40000000u, 0x20000000u, 0x10000000u, 0x08000000u};

// The bit of a controller part in the button word; 0 for a part that is not a recorded button.
constexpr std::uint32_t RecordBit(int part) {
  for (int k = 0; k < c_buttonCount; ++k) {
    if (c_recordPartArray[k] == part) return 1u << (k + 1);
  }
  return 0u;
}

// The axis index of a controller part; -1 for a part that is not a recorded axis.
constexpr int RecordAxis(int part) {
  for (int i = 0; i < c_axisCount; ++i) {
    if (c_recordAxisArray[i] == part) return i;
  }
  return -1;
}

// One record's values: the frame, the four axes and the button word.
struct Record {
  std::uint32_t frame = 0;
  float axes[c_axisCount] = {0.0f, 0.0f, 0.0f, 0.0f};
  std::uint32_t buttons = 0;
};

}  // namespace gmInputRecordFormat
