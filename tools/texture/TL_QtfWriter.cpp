/*
 * Turns a picture into the bytes of a ".qtf" file in two stages. The first encodes the palettes
 * and each mip-map level into one texture chunk, together with the header's fields and the colours
 * the top level should show. The second wraps that chunk in the form and header. Indexed formats
 * look every pixel up in a palette built from the full-size picture, and swizzled ones are
 * rearranged level by level through a model of the GS's local memory.
 */
#include "tools/texture/TL_QtfWriter.h"

#include "graphics/device/GX_QuillmarkTextureFormatLayout.h"
#include "platform/gs/GS_Swizzle.h"

#include <algorithm>
#include <map>

namespace {

// Appends the low byte first: 0x11223344 gives 44 33 22 11, or 11 22 33 44 when reversed.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v, bool reversed) {
  if (reversed) v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Averages each channel on its own, alpha included, rounding to nearest: 255, 255, 0 and 0 give
// (510 + 2) / 4 = 128.
std::uint32_t Average4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t sum =
        ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
    out |= ((sum + 2) / 4) << shift;
  }
  return out;
}

// Each side halves but stops at 1. The clamped coordinates then read the same row or column twice,
// so an 8 x 1 picture becomes 4 x 1 without reading past its end.
tlImage HalfSize(const tlImage& image) {
  tlImage half;
  half.width = std::max(image.width / 2, 1);
  half.height = std::max(image.height / 2, 1);
  half.pixels.resize(static_cast<std::size_t>(half.width) * half.height);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      const int x0 = std::min(2 * x, image.width - 1), x1 = std::min(2 * x + 1, image.width - 1);
      const int y0 = std::min(2 * y, image.height - 1), y1 = std::min(2 * y + 1, image.height - 1);
      half.pixels[static_cast<std::size_t>(y) * half.width + x] =
          Average4(image.At(x0, y0), image.At(x1, y0), image.At(x0, y1), image.At(x1, y1));
    }
  }
  return half;
}

// A fixed palette for images with too many colours: 3-3-2 bits (256) or 16 greys.
std::uint32_t FixedEntry(int index, int entries) {
  if (entries == 16) {
    // 15 * 17 = 255, so the sixteen greys run evenly from black to white.
    const std::uint32_t g = static_cast<std::uint32_t>(index) * 17;
    return 0xFF000000 | g << 16 | g << 8 | g;
  }
  const std::uint32_t r = ((index >> 5) & 7) * 255 / 7, g = ((index >> 2) & 7) * 255 / 7, b = (index & 3) * 255 / 3;
  return 0xFF000000 | r << 16 | g << 8 | b;
}

// Squared difference over all four channels, so alpha counts as much as a colour when the nearest
// entry is sought.
int Distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int c = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    d += c * c;
  }
  return d;
}

struct Palette {
  std::vector<std::uint32_t> entries;  // 0xAARRGGBB, by index
  std::map<std::uint32_t, int> exact;

  // An exact match wins; otherwise the nearest entry is taken, the lowest index on a tie. The
  // entries must not be empty.
  int IndexOf(std::uint32_t colour) const {
    const auto found = exact.find(colour);
    if (found != exact.end()) return found->second;
    int best = 0;
    for (int i = 1; i < static_cast<int>(entries.size()); ++i) {
      if (Distance(entries[i], colour) < Distance(entries[best], colour)) best = i;
    }
    return best;
  }
};

// Gives each distinct colour an index in order of first appearance; the same colour with another
// alpha counts as a new one. The result has exactly `size` entries.
Palette MakePalette(const tlImage& image, int size) {
  Palette palette;
  for (std::uint32_t colour : image.pixels) {
    if (palette.exact.count(colour)) continue;
    // One colour too many drops the whole palette for the fixed one. The exact map must be emptied
    // too, or its indices would point at unrelated entries.
    if (static_cast<int>(palette.entries.size()) == size) {
      palette.entries.clear();
      palette.exact.clear();
      for (int i = 0; i < size; ++i) palette.entries.push_back(FixedEntry(i, size));
      return palette;
    }
    palette.exact[colour] = static_cast<int>(palette.entries.size());
    palette.entries.push_back(colour);
  }
  // Unused places become opaque black, since the writer stores the full 16 or 256 entries.
  palette.entries.resize(static_cast<std::size_t>(size), 0xFF000000);
  return palette;
}

// The colour channels moved round by `by` places: the further palettes of a version-3 file.
std::uint32_t Rotate(std::uint32_t argb, int by) {
  // One step turns 0x112233 into 0x223311 and leaves alpha alone. Three steps return to the start,
  // so palette 3 would repeat palette 0.
  for (int i = 0; i < by % 3; ++i) {
    const std::uint32_t rgb = argb & 0xFFFFFF;
    argb = (argb & 0xFF000000) | (((rgb << 8) | (rgb >> 16)) & 0xFFFFFF);
  }
  return argb;
}

// Keeps the top five bits of each colour channel and clears the rest, so 0xFF shows as 0xF8; alpha
// is dropped.
std::uint32_t Shown16(std::uint32_t argb) {
  return (((argb >> 19) & 0x1F) << 19) | (((argb >> 11) & 0x1F) << 11) | (((argb >> 3) & 0x1F) << 3);
}

}  // namespace

std::uint32_t tlGsColour(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  // The GS takes 128 as full alpha: 255 becomes 128, 128 becomes 65 and 127 becomes 63.
  const std::uint32_t gsAlpha = a / 2 + (a >= 128 ? 1 : 0);
  // Red and blue change places, so that the word's low byte is red.
  return gsAlpha << 24 | (argb & 0xFF) << 16 | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

// Writes the indices into a zeroed memory in the indexed layout, then reads the same memory back
// as a colour picture of half the width and height. The byte count is unchanged: 64 x 64 at 8 bits
// is 4096 bytes, read back as 32 x 32 words of four bytes.
std::vector<std::uint8_t> tlSwizzleIndexed(const std::vector<std::uint8_t>& packed, int width, int height, int bits) {
  using namespace platform::gs;
  const GS_PsmLayout& indexedLayout = *gsLayout(bits == 8 ? PSMT8 : PSMT4);
  const GS_PsmLayout& colourLayout = *gsLayout(bits == 8 ? PSMCT32 : PSMCT16);
  // Buffer widths count in units of 64 pixels. The indexed one is even and twice the colour one,
  // so both views cover the same memory: a width of 256 gives 4 and 2.
  const std::uint32_t indexedWidth = 2 * ((static_cast<std::uint32_t>(width) + 127) / 128);
  const std::uint32_t colourWidth = (static_cast<std::uint32_t>(width / 2) + 63) / 64;
  std::vector<std::uint32_t> memory(kLocalMemoryWords, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      const std::uint32_t index = bits == 8 ? packed[at] : (packed[at / 2] >> ((at & 1) * 4)) & 0xF;
      gsWritePixel(memory.data(), indexedLayout, 0, indexedWidth, x, y, index);
    }
  }
  std::vector<std::uint8_t> out;
  for (int y = 0; y < height / 2; ++y) {
    for (int x = 0; x < width / 2; ++x) {
      const std::uint32_t v = gsReadPixel(memory.data(), colourLayout, 0, colourWidth, x, y);
      for (int i = 0; i < (bits == 8 ? 4 : 2); ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
  }
  return out;
}

tlQtfTexture tlEncodeQtf(const tlImage& image, const tlQtfOptions& options) {
  tlQtfTexture t;
  t.code = options.code;
  t.width = static_cast<std::uint32_t>(image.width);
  t.height = static_cast<std::uint32_t>(image.height);
  t.mipMapsField = static_cast<std::uint32_t>(options.mipMaps);
  // Several palettes need header version 3; a single one is written as version 2 with a palette
  // field of 0.
  t.headerVersion = options.palettes > 1 ? 3 : 2;
  t.palettesField = options.palettes > 1 ? static_cast<std::uint32_t>(options.palettes) : 0;
  bool opaque = true, threshold = true;
  for (std::uint32_t p : image.pixels) {
    const std::uint32_t a = p >> 24;
    opaque = opaque && a == 255;
    threshold = threshold && (a == 0 || a == 255);
  }
  // The flags exclude each other. Threshold means that alpha is only 0 or 255 and at least one
  // pixel is clear; a single pixel of alpha 128 rules out both.
  t.flags = (opaque ? gxQtf::kFlagOpaque : 0) | (!opaque && threshold ? gxQtf::kFlagAlphaThreshold : 0);

  const std::uint32_t base = options.code & ~gxQtf::kCodeSwizzled;
  const bool indexed = base == gxQtf::kCode8 || base == gxQtf::kCode4;
  const int bits = base == gxQtf::kCode8 ? 8 : 4;
  std::vector<std::uint8_t>& out = t.textureChunk;
  Palette palette;
  if (indexed) {
    const int entries = bits == 8 ? 256 : 16;
    palette = MakePalette(image, entries);
    // The palettes go into the chunk ahead of all pixels, 1024 bytes each for 256 entries or 64
    // bytes for 16.
    for (int p = 0; p < std::max(1, options.palettes); ++p) {
      for (int i = 0; i < entries; ++i) {
        // 256-entry palettes are stored with index bits 3 and 4 exchanged.
        const int from = bits == 8 ? ((i & ~0x18) | ((i & 0x08) << 1) | ((i & 0x10) >> 1)) : i;
        // Place 8 receives entry 16 and place 16 entry 8, while 0 to 7 and 24 to 31 keep theirs.
        Put32(out, tlGsColour(Rotate(palette.entries[static_cast<std::size_t>(from)], p)), false);
      }
    }
  }
  // Smaller levels reuse the palette of the full-size picture, so their averaged colours may have
  // to settle for the nearest entry.
  tlImage level = image;
  for (int mip = 0; mip < options.mipMaps; ++mip) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < level.height; ++y) {
      for (int x = 0; x < level.width; ++x) {
        const std::uint32_t c = level.At(x, y);
        if (base == gxQtf::kCode32) {
          Put32(pixels, tlGsColour(c), false);
        } else if (base == gxQtf::kCode24) {
          const std::uint32_t gs = tlGsColour(c);
          for (int i = 0; i < 3; ++i) pixels.push_back(static_cast<std::uint8_t>(gs >> (8 * i)));
        } else if (base == gxQtf::kCode16) {
          // Red takes the lowest five bits and alpha the top one: opaque red 0xFFFF0000 becomes
          // 0x801F.
          const std::uint32_t v = ((c >> 19) & 0x1F) | (((c >> 11) & 0x1F) << 5) | (((c >> 3) & 0x1F) << 10) |
                                  ((c >> 24) >= 128 ? 0x8000u : 0u);
          pixels.push_back(static_cast<std::uint8_t>(v));
          pixels.push_back(static_cast<std::uint8_t>(v >> 8));
        } else if (bits == 8) {
          pixels.push_back(static_cast<std::uint8_t>(palette.IndexOf(c)));
        } else {
          // Two pixels a byte, the first in the low half.
          const int index = palette.IndexOf(c);
          if (x % 2 == 0) {
            pixels.push_back(static_cast<std::uint8_t>(index));
          } else {
            pixels.back() = static_cast<std::uint8_t>(pixels.back() | index << 4);
          }
        }
        // Records the top level's colours after the format's loss, in plain row order, whatever
        // swizzling does to the stored bytes.
        if (mip == 0) {
          std::uint32_t shown = c & 0xFFFFFF;
          if (base == gxQtf::kCode16) shown = Shown16(c);
          if (indexed) shown = palette.entries[static_cast<std::size_t>(palette.IndexOf(c))] & 0xFFFFFF;
          t.shown.push_back(shown);
        }
      }
    }
    // Each level is swizzled by its own size, before it joins the chunk.
    if (options.code & gxQtf::kCodeSwizzled) pixels = tlSwizzleIndexed(pixels, level.width, level.height, bits);
    out.insert(out.end(), pixels.begin(), pixels.end());
    level = HalfSize(level);
  }
  return t;
}

// `reversed` turns only the words of the form and chunk headers; the texture chunk is copied as it
// stands.
std::vector<std::uint8_t> tlWriteQtf(const tlQtfTexture& t, bool reversed) {
  std::vector<std::uint8_t> out;
  // The version goes in as a raw byte, 2 or 3, not as a digit character.
  const std::uint32_t headerId = gxQtf::Id('H', 'D', 'R', static_cast<char>(t.headerVersion));
  // Counts everything after the size word itself: the form type, two chunk headers, the header's
  // body and the texture data.
  const std::uint32_t formSize = 4 + gxQtf::kChunkHeaderBytes + gxQtf::kHeaderBytes + gxQtf::kChunkHeaderBytes +
                                 static_cast<std::uint32_t>(t.textureChunk.size());
  Put32(out, gxQtf::kForm, reversed);
  Put32(out, formSize, reversed);
  Put32(out, gxQtf::kFormType, reversed);
  Put32(out, headerId, reversed);
  Put32(out, gxQtf::kHeaderBytes, reversed);
  // From here to the two zero words are eight words, 32 bytes, which must agree with the
  // kHeaderBytes just written.
  Put32(out, gxQtf::kPixelFormatTag | t.code << gxQtf::kPixelFormatCodeShift, reversed);
  Put32(out, t.flags, reversed);
  Put32(out, t.width, reversed);
  Put32(out, t.height, reversed);
  Put32(out, t.mipMapsField, reversed);
  Put32(out, t.palettesField, reversed);
  Put32(out, 0, reversed);
  Put32(out, 0, reversed);
  Put32(out, gxQtf::kTexture, reversed);
  Put32(out, static_cast<std::uint32_t>(t.textureChunk.size()), reversed);
  out.insert(out.end(), t.textureChunk.begin(), t.textureChunk.end());
  return out;
}
