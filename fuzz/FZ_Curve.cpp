// Reads the input as a curves file (".acv") through the maths library's function class, as the engine sound
// reads its curves, and samples the curve across its range and beyond its ends.
#include "foundation/maths/ML_Function.h"
#include "fuzz/FZ_DatabaseHarness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fz::RunWithFiles({{"curve.acv", fz::Input(data, size)}}, [] {
    const mlFunction curve(qorString("curve.acv"), 0.0f, 1.0f, 0.0f, 1.0f);
    volatile float sum = 0.0f;
    for (int i = -2; i <= 258; ++i) sum = sum + curve.Evaluate(static_cast<float>(i) / 256.0f);
  });
  return 0;
}
