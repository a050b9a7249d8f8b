// The vector instruction sets the rasteriser's pixel paths are built for. Each path is compiled once for the
// baseline every x86-64 CPU runs and once for AVX2; the widest the CPU runs is chosen when drawing starts. Both
// give the same bytes: the AVX2 build uses no fused multiply-add, so every sum rounds as the baseline's does.
#pragma once

namespace platform::gs {

enum class GS_Simd { kBaseline, kAvx2 };

class GS_SimdLevel {
 public:
  // The set the pixel paths use now.
  static GS_Simd Current();
  // The widest set this CPU runs.
  static GS_Simd Widest();
  // Draws with `simd` from now on (tests compare the paths); false, and nothing changed, when the CPU lacks it.
  static bool Use(GS_Simd simd);
  static const char* Name(GS_Simd simd);
};

}  // namespace platform::gs
