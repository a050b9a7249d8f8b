// The channel layout of a texture's pixels: for red, green, blue and alpha, the bit position of the
// channel's lowest bit and its bit count. All zeros until the image is known.
#pragma once
#include <cstdint>

struct gxPixelFormat {
  struct Channel {
    std::uint8_t shift;
    std::uint8_t bits;
    bool operator==(const Channel&) const = default;
  };
  Channel red;
  Channel green;
  Channel blue;
  Channel alpha;
  bool operator==(const gxPixelFormat&) const = default;
};
