// A console texture as the fog pass uses it: its size and depth, options, palettes of 256 32-bit entries
// with the active one chosen, and the image records that say where in GS memory each image resides.
#pragma once
#include "graphics/device/GX_Texture.h"

#include <cstdint>
#include <vector>

class gxGSMemSlot;

// One image of a texture and the GS memory slot it resides in (null when none).
class gxTextureNative_Playstation2_ImageData {
 public:
  void AddedToGSMem(gxGSMemSlot* slot) { m_slot = slot; }
  gxGSMemSlot* GetGSMemSlot() const { return m_slot; }

 private:
  gxGSMemSlot* m_slot = nullptr;
};

// A GS memory slot: block address, format code and the image placed there.
class gxGSMemSlot {
 public:
  std::uint32_t blockAddress = 0;
  std::uint32_t format = 0;
  gxTextureNative_Playstation2_ImageData* image = nullptr;
};

class gxTexturePS2 : public gxTexture {
 public:
  static constexpr int kPaletteEntries = 256;
  static constexpr int kImageCount = 3;

  gxTexturePS2(int width, int height, int bitsPerTexel);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetBitsPerTexel() const { return m_bitsPerTexel; }
  void SetOption(unsigned int option, bool on);
  bool GetOption(unsigned int option) const { return (m_options & option) != 0; }
  // Palettes already set keep their entries; new ones start all zero.
  void SetPaletteCount(int count);
  int GetPaletteCount() const { return static_cast<int>(m_palettes.size()); }
  // An index outside the palettes is ignored.
  void SetActivePalette(int palette);
  int GetActivePalette() const { return m_activePalette; }
  // 256 entries into the active palette.
  void SetPaletteEntryArray(const unsigned int* entries);
  const std::uint32_t* GetPaletteEntryArray(int palette) const;
  // Null for an index outside 0..2.
  gxTextureNative_Playstation2_ImageData* ImageData(int index);

 private:
  int m_width;
  int m_height;
  int m_bitsPerTexel;
  unsigned int m_options = 0;
  int m_activePalette = 0;
  std::vector<std::vector<std::uint32_t>> m_palettes;
  gxTextureNative_Playstation2_ImageData m_images[kImageCount];
};
