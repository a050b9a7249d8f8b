#include "graphics/device/GX_PS2VisibilityTest.h"

namespace {

// A sample is a 24-bit depth in the low bits of its word.
constexpr std::uint32_t kSampleDepthMask = 0x00FFFFFF;

std::uint32_t* s_visibilityTestMemory = nullptr;

}  // namespace

void gxPS2Internal_SetVisibilityTestMemory(std::uint32_t* memory) {
  s_visibilityTestMemory = memory;
}

std::uint32_t* gxPS2Internal_GetVisibilityTestMemory() {
  return s_visibilityTestMemory;
}

int gxPS2Internal_GetVisibilityTestResult(int reference) {
  if (s_visibilityTestMemory == nullptr || reference < 0) return 0;
  int count = 0;
  for (int i = 0; i < gxPS2_visibilityTestSampleCount; ++i) {
    if ((s_visibilityTestMemory[i] & kSampleDepthMask) <= static_cast<std::uint32_t>(reference)) ++count;
  }
  return count;
}
