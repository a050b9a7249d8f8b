#include "graphics/device/GX_TexturePS2.h"

#include <algorithm>

gxTexturePS2::gxTexturePS2(int width, int height, int bitsPerTexel)
    : m_width(width), m_height(height), m_bitsPerTexel(bitsPerTexel) {}

void gxTexturePS2::SetOption(unsigned int option, bool on) {
  if (on) {
    m_options |= option;
  } else {
    m_options &= ~option;
  }
}

void gxTexturePS2::SetPaletteCount(int count) {
  m_palettes.resize(static_cast<std::size_t>(std::max(count, 0)), std::vector<std::uint32_t>(kPaletteEntries, 0));
  if (m_activePalette >= GetPaletteCount()) m_activePalette = 0;
}

void gxTexturePS2::SetActivePalette(int palette) {
  if (palette >= 0 && palette < GetPaletteCount()) m_activePalette = palette;
}

void gxTexturePS2::SetPaletteEntryArray(const unsigned int* entries) {
  if (m_palettes.empty()) return;
  std::copy(entries, entries + kPaletteEntries, m_palettes[static_cast<std::size_t>(m_activePalette)].begin());
}

const std::uint32_t* gxTexturePS2::GetPaletteEntryArray(int palette) const {
  if (palette < 0 || palette >= GetPaletteCount()) return nullptr;
  return m_palettes[static_cast<std::size_t>(palette)].data();
}

gxTextureNative_Playstation2_ImageData* gxTexturePS2::ImageData(int index) {
  return index >= 0 && index < kImageCount ? &m_images[index] : nullptr;
}
