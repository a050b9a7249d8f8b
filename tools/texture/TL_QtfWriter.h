// Builds ".qtf" native texture files from 32-bit images: every format code, mip-map levels, several
// palettes (version-3 header) and the byte-reversed form. Used by the texture converter, the tests and the
// fuzz seeds.
#pragma once
#include <cstdint>
#include <vector>

// An image of 0xAARRGGBB pixels, rows from the top.
struct tlImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct tlQtfOptions {
  std::uint32_t code = 0x02;
  // Mip-map levels in the file (the header may say 0 for 1).
  int mipMaps = 1;
  // More than 1 writes a version-3 header with this many palettes, each a copy of the first with its
  // colours rotated; 1 writes the "HDR" + byte 2 header.
  int palettes = 1;
  bool byteReversed = false;
};

// The file's parts before they are laid out.
struct tlQtfTexture {
  std::uint32_t code = 0;
  std::uint32_t flags = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t mipMapsField = 0;
  std::uint32_t palettesField = 0;
  std::uint8_t headerVersion = 2;  // ' ', '1', 2 or 3
  std::vector<std::uint8_t> textureChunk;
  // Level 0 as the GS shows it from a 32-bit frame (0x00RRGGBB), through the first palette.
  std::vector<std::uint32_t> shown;
};

// The texture of an image in one format code. Indexed codes take the image's own colours when they fit
// the palette, else the nearest of a fixed palette.
tlQtfTexture tlEncodeQtf(const tlImage& image, const tlQtfOptions& options);
// The file: FORM, header chunk, TXTR chunk; every 32-bit field reversed when asked.
std::vector<std::uint8_t> tlWriteQtf(const tlQtfTexture& texture, bool byteReversed);

// GS-order palette entry (R, G, B, A at 0..128 in the bytes) of a 0xAARRGGBB colour, and the pixel
// arrangement the bit-7 codes store: indexed pixels put through the GS's 8-bit (4-bit) swizzle and read
// back as a half-size 32-bit (16-bit) image.
std::uint32_t tlGsColour(std::uint32_t argb);
std::vector<std::uint8_t> tlSwizzleIndexed(const std::vector<std::uint8_t>& packed, int width, int height, int bits);
