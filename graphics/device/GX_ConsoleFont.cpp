/*
 * Owns the glyph texture and works out how many whole cells fit across it.
 */
#include "graphics/device/GX_ConsoleFont.h"

#include "graphics/device/GX_Texture.h"

gxxConsoleFont::~gxxConsoleFont() {
  delete m_texture;
}

int gxxConsoleFont::GetGlyphsPerTextureRow() const {
  const int width = GetGlyphWidth();
  return m_texture != nullptr && width > 0 ? m_texture->GetWidth() / width : 0;
}

gxTexture* gxxConsoleFont::GetTexture() {
  return m_texture;
}

void gxxConsoleFont::ReleaseTexture() {
  delete m_texture;
  // Cleared so that a later release or the destructor does not delete it twice.
  m_texture = nullptr;
}
