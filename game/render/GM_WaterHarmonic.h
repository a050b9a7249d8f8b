// One harmonic of a water surface's motion: eight floats that the water shaders read.
#pragma once

struct gmWaterHarmonic {
  // The fourth starts at 0 rather than unset.
  float values[8] = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
};
