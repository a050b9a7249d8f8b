// A display list of the test's own for code that appends packets at the device's write pointer: open while
// the object lives, closed again after. Header-only.
#pragma once
#include "graphics/device/GX_PS2DisplayList.h"

#include <cstdint>

namespace ts {

class TaskBuffer {
 public:
  static constexpr int kWords = 2048;

  TaskBuffer() {
    for (std::uint32_t& w : words) w = gxPS2_listFillWord;
    startVU1Task = currentVU1Task = words;
    currentVU1TaskEnd = words + kWords;
  }
  ~TaskBuffer() { startVU1Task = currentVU1Task = currentVU1TaskEnd = nullptr; }
  TaskBuffer(const TaskBuffer&) = delete;
  TaskBuffer& operator=(const TaskBuffer&) = delete;

  // Quadwords written so far.
  int Used() const { return static_cast<int>(currentVU1Task - words) / 4; }

  alignas(16) std::uint32_t words[kWords];
};

}  // namespace ts
