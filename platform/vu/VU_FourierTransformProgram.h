// The ocean's VU0 program: a forward 64-point FFT of four independent lanes, in place in VU0 data memory,
// results in bit-reversed order. The EE side writes the twiddle records and the two buffers, starts the
// program at micro address 0 and reads the results back.
#pragma once
#include <cstdint>

namespace platform::vu {

constexpr const char* kFourierTransformProgramName = "gxShaderAssembly_FourierTransform_64x4";
// Size of the program's code in the EE-side image (the image copied to micro memory is 4096 bytes).
constexpr std::uint32_t kFourierTransformCodeQuadwords = 107;

// Data memory layout (quadwords).
// Twiddle records, two quadwords each: (cos t, -sin t, cos 2t, -sin 2t), (cos 3t, -sin 3t, -, -) with
// t = 2 pi j / S, for S = 64 (j = 0..15), then 16 (j = 0..3), then 4 (j = 0).
constexpr std::uint32_t kFftTwiddleBase = 0;
constexpr std::uint32_t kFftTwiddleRecords = 21;
constexpr std::uint32_t kFftRealBase = 42;        // 64 quadwords, one per point, four lanes each
constexpr std::uint32_t kFftImaginaryBase = 106;  // 64 quadwords
constexpr int kFftPoints = 64;

// Registers the program under its name (later calls do nothing).
void RegisterFourierTransformProgram();

}  // namespace platform::vu
