// Four-lane float arithmetic for the matrix products and batch transforms: the host's stand-in for the
// console's vector-unit macro instructions (compiler vector types: SSE on x86-64, NEON on ARM). Lane
// arithmetic is the same multiply-then-add sequence as the scalar formulas, so results match them exactly.
#pragma once
#include <cstring>

namespace mlSimd {

typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));

inline Float4 Load(const void* source) {
  Float4 value;
  std::memcpy(&value, source, sizeof(value));
  return value;
}

inline void Store(void* target, Float4 value) {
  std::memcpy(target, &value, sizeof(value));
}

inline Float4 SplatX(Float4 v) {
  return __builtin_shufflevector(v, v, 0, 0, 0, 0);
}
inline Float4 SplatY(Float4 v) {
  return __builtin_shufflevector(v, v, 1, 1, 1, 1);
}
inline Float4 SplatZ(Float4 v) {
  return __builtin_shufflevector(v, v, 2, 2, 2, 2);
}
inline Float4 SplatW(Float4 v) {
  return __builtin_shufflevector(v, v, 3, 3, 3, 3);
}

// Zeroes the spare lane, so that flags or stale values kept there never enter the arithmetic.
inline Float4 ClearSpare(Float4 v) {
  const Int4 mask = {-1, -1, -1, 0};
  return reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) & mask);
}

}  // namespace mlSimd
