/*
 * Keeps three shared defaults that start at 1; Reset changes only these variables, and the device
 * sees nothing until ApplyDefaults.
 */
#include "game/render/renderstates/GM_RenderStateDefault.h"

int gmRenderStateDefault::PixelBlend_StraightAlphaMin = 1;
int gmRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin = 1;
int gmRenderStateDefault::TextureFilterMode = 1;

void gmRenderStateDefault::Reset() {
  PixelBlend_StraightAlphaMin = 1;
  PixelBlend_AlphaMultiplyDestinationMin = 1;
  TextureFilterMode = 1;
}
