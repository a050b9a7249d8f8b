// The console device's transform state as far as other code reads it: the depth-buffer scale and offset
// of the current projection (a depth value z stands for the distance scale / (z - offset)), and the
// device's shared depth constant and texture-allocation switch.
#pragma once
#include <cstdint>

struct gxPS2TransformState {
  float depthBufferScale;
  float depthBufferOffset;
};

extern gxPS2TransformState g_ps2TransformState;
extern std::uint32_t g_depthConstant;
// Cleared while a texture must not take system memory (the fog texture's creation).
extern bool g_gxPS2_enableTextureSystemMemoryAllocation;
