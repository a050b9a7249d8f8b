// Small drawing helpers over the current render device: a filled rectangle, the transparency switch and
// shader blocks built from active shaders.
#pragma once

class gxDeviceRect;
class gxShader;

class gxRenderDeviceUtility {
 public:
  // Two screen vertices (left, top, u 0, v 0) and (right, bottom, u 1, v 1) in the colour 0xAARRGGBB.
  static void RenderRect(const gxDeviceRect& rect, unsigned int colour);
  // Pixel blend (state 8) then texture blend (state 4): 2 when enabled, 0 when not.
  static void SetTransparencyEnabled(bool enabled);
  // Makes the shaders active in slots 0, 1 (and 2), nulls the slot after the last one, and returns the
  // device's shader block.
  static unsigned int BuildShaderBlock(gxShader* first);
  static unsigned int BuildShaderBlock(gxShader* first, gxShader* second);
  static unsigned int BuildShaderBlock(gxShader* first, gxShader* second, gxShader* third);
};
