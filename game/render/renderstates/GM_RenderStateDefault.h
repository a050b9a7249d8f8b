// The defaults the render-state manager gives the device's alpha-test references and texture filtering.
#pragma once

class gmRenderStateDefault {
 public:
  // All three to 1.
  static void Reset();

  static int PixelBlend_StraightAlphaMin;
  static int PixelBlend_AlphaMultiplyDestinationMin;
  static int TextureFilterMode;
};
