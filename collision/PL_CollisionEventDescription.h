// A description of one recent collision event for the profiler's display: two words and a colour.
#pragma once
#include "graphics/device/GX_Color.h"

#include <cstdint>

class plCollisionEventDescription {
 public:
  std::uint32_t words[2] = {0, 0};
  gxColor colour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
};
