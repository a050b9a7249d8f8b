#include "graphics/effects/GX_OceanFourierTransform.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Vector4D.h"
#include "platform/vu/VU_FourierTransformProgram.h"
#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_Unit.h"

#include <cstdint>
#include <initializer_list>

unsigned int g_bitReverseArray[64];

namespace {

namespace vu = platform::vu;

constexpr int kRowStride = 68;
constexpr std::size_t kCopiedImageBytes = 4096;

// The EE-side copy of the program: its code block and the unused rest of the 4096 bytes sent.
struct ProgramImage {
  alignas(16) std::uint32_t words[kCopiedImageBytes / 4] = {};
  constexpr ProgramImage() {
    vu::MakeProgramImage(words, vu::kFourierTransformProgramName, vu::kFourierTransformCodeQuadwords);
  }
};
constexpr ProgramImage s_programImage;

void Run() {
  // SYNC, then VCALLMS 0: the program runs to its end before the results are read.
  vu::VCALLMS(0);
}

std::uint32_t DataAddress(std::uint32_t quadword) {
  return vu::kVu0DataAddress + quadword * 16;
}

}  // namespace

void mlInternal_FFT_Initialise() {
  vu::RegisterFourierTransformProgram();
  // Stage sizes 64, 16 and 4: records of (cos t, -sin t, cos 2t, -sin 2t, cos 3t, -sin 3t, -, -).
  alignas(16) float table[vu::kFftTwiddleRecords * 8] = {};
  int record = 0;
  for (int size : {64, 16, 4}) {
    for (int j = 0; j < size / 4; ++j, ++record) {
      float* r = table + record * 8;
      for (int m = 1; m <= 3; ++m) {
        const float angle = mlAngleNormalise(mlTwoPi * static_cast<float>(j * m) / static_cast<float>(size));
        r[(m - 1) * 2] = mlCosFast(angle);
        r[(m - 1) * 2 + 1] = -mlSinFast(angle);
      }
    }
  }
  vu::WriteMemory(vu::kVu0MicroAddress, s_programImage.words, kCopiedImageBytes);
  vu::WriteMemory(DataAddress(vu::kFftTwiddleBase), table, sizeof table);
}

void mlInternal_FFT_Row64_Parallel4(mlVector4D* real, mlVector4D* imaginary) {
  vu::WriteMemory(DataAddress(vu::kFftRealBase), real, 64 * sizeof(mlVector4D));
  vu::WriteMemory(DataAddress(vu::kFftImaginaryBase), imaginary, 64 * sizeof(mlVector4D));
  Run();
  alignas(16) mlVector4D outReal[64];
  alignas(16) mlVector4D outImaginary[64];
  vu::ReadMemory(DataAddress(vu::kFftRealBase), outReal, sizeof outReal);
  vu::ReadMemory(DataAddress(vu::kFftImaginaryBase), outImaginary, sizeof outImaginary);
  // Result i is the transform at i; storing it at -i makes the row an inverse transform.
  for (int i = 0; i < 64; ++i) {
    real[(64 - i) % 64] = outReal[g_bitReverseArray[i]];
    imaginary[(64 - i) % 64] = outImaginary[g_bitReverseArray[i]];
  }
}

void mlInternal_FFT_Column64_Parallel4(mlVector4D* real, mlVector4D* imaginary, bool oddColumn) {
  alignas(16) mlVector4D inReal[64];
  alignas(16) mlVector4D inImaginary[64];
  inReal[0] = real[0];
  inImaginary[0] = imaginary[0];
  for (int v = 1; v < 32; ++v) {
    const mlVector4D& re = real[v * kRowStride];
    const mlVector4D& im = imaginary[v * kRowStride];
    inReal[v] = re;
    inImaginary[v] = im;
    inReal[64 - v] = re;
    inImaginary[64 - v] = mlVector4D(-im.x, -im.y, -im.z, -im.w);
  }
  inReal[32] = real[32 * kRowStride];
  inImaginary[32] = imaginary[32 * kRowStride];
  vu::WriteMemory(DataAddress(vu::kFftRealBase), inReal, sizeof inReal);
  vu::WriteMemory(DataAddress(vu::kFftImaginaryBase), inImaginary, sizeof inImaginary);
  Run();
  alignas(16) mlVector4D outReal[64];
  vu::ReadMemory(DataAddress(vu::kFftRealBase), outReal, sizeof outReal);
  float sign = oddColumn ? -1.0f : 1.0f;
  for (int i = 0; i < 64; ++i, sign = -sign) {
    real[((64 - i) % 64) * kRowStride] = outReal[g_bitReverseArray[i]] * sign;
  }
}
