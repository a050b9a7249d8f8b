#include "graphics/device/GX_TextureGroup.h"

#include <algorithm>

void gxTextureGroup::AddTexture(gxTexture* texture) {
  if (std::find(m_textures.begin(), m_textures.end(), texture) == m_textures.end()) m_textures.push_back(texture);
}
