#include "graphics/device/GX_PS2TransformState.h"

gxPS2TransformState g_ps2TransformState = {0.0f, 0.0f};
std::uint32_t g_depthConstant = 0;
bool g_gxPS2_enableTextureSystemMemoryAllocation = true;
