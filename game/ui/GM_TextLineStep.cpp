/*
 * A max height of 0.125 on a 256-high texture at scale 0.5 gives 16, so a `least` of 20 wins.
 */
#include "game/ui/GM_TextLineStep.h"

#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_Texture.h"

#include <algorithm>

float gmTextLineStep(const gxxFont* font, float sizeScale, float least) {
  const gxTexture* texture = font != nullptr ? font->GetTexture() : nullptr;
  if (texture == nullptr) return least;
  return std::max(least, font->GetMaxHeight() * static_cast<float>(texture->GetHeight()) * sizeScale);
}
