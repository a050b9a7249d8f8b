/*
 * Keeps one process-wide choice of vector instruction set, which starts as the widest the CPU
 * supports and changes only to a set it can run.
 */
#include "platform/gs/GS_SimdLevel.h"

namespace platform::gs {

namespace {

GS_Simd& SimdInUse() {
  // Set up on the first call, so it does not depend on static initialisation order.
  static GS_Simd simd = GS_SimdLevel::Widest();
  return simd;
}

}  // namespace

GS_Simd GS_SimdLevel::Current() {
  return SimdInUse();
}

GS_Simd GS_SimdLevel::Widest() {
  static const GS_Simd widest = __builtin_cpu_supports("avx2") ? GS_Simd::kAvx2 : GS_Simd::kBaseline;
  return widest;
}

bool GS_SimdLevel::Use(GS_Simd simd) {
  if (simd == GS_Simd::kAvx2 && Widest() != GS_Simd::kAvx2) return false;
  SimdInUse() = simd;
  return true;
}

const char* GS_SimdLevel::Name(GS_Simd simd) {
  return simd == GS_Simd::kAvx2 ? "avx2" : "baseline";
}

}  // namespace platform::gs
