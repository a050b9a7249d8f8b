// Edits a compiled state block after the fact: the game's rendering layer reads its registers, turns its
// depth test on or off, reads back its pixel blend and sets its material colour.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"

#include <cstdint>

class gxColor;

class gxRenderStateBlockUtility {
 public:
  // The 64-bit data of A+D entry `index` (0 ALPHA_1 ... 8 MIPTBP1_1); an index outside 0..8 is fatal.
  static std::uint64_t GetRegisterValue(const void* block, int index);
  // ZTE and ZTST of the TEST_1 entry from the device's depth-test table.
  static void SetDepthTestEnable(void* block, bool enable);
  // From ALPHA_1 (low 32 bits) and the alpha test of TEST_1: AlphaThreshold, Opaque, AddAlpha or Alpha;
  // anything else Opaque.
  static gxPixelBlendMode GetPixelBlend(const void* block);
  static void SetOpacity(void* block, float opacity);
  static void SetDiffuseAndOpacity(void* block, const gxColor& colour);
};
