/*
 * PutText turns a string into GIF data in one forward pass: it uploads the glyph texture and
 * palette, sets the drawing state, then appends one sprite per character. FontImage builds the
 * texture once from GlyphInk and later calls reuse it, while s_fontBlock, changed through
 * SetFontBlock, decides both where the uploads go and where TEX0 looks for them.
 * TextPacketQuadwords gives the room to reserve, and PutText checks the capacity against that same
 * figure. Writer does no bounds checks, so the capacity check has to come before the first write.
 */
#include "platform/devfont/DF_Library.h"

#include "platform/devfont/DF_Glyphs.h"
#include "platform/devfont/DF_PacketFormat.h"
#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Swizzle.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform::devfont {
namespace {

constexpr std::uint64_t kGifPacked = 0;
constexpr std::uint64_t kGifReglist = 1;
constexpr std::uint64_t kGifImage = 2;
constexpr std::uint64_t kGifAd = 0xE;
constexpr std::uint64_t kFontBufferWidth = kFontWidth / 64;             // TBW / DBW in 64-pixel units
constexpr std::uint64_t kTextureWidthLog2 = 7;                          // 128
constexpr std::uint64_t kTextureHeightLog2 = 6;                         // 64: covers the 48 rows
// These bits go into both PRMODE and each record's PRIM, so texturing and blending stay on
// whichever of the two registers PRMODECONT selects.
constexpr std::uint64_t kPrimAttributes = 1u << 4 | 1u << 6 | 1u << 8;  // TME, ABE, FST (UV)
constexpr std::uint64_t kClampBoth = 1 | 1 << 2;
constexpr std::uint64_t kAlphaOver = 0 | 1 << 2 | 0 << 4 | 1 << 6;  // (Cs - Cd) x As + Cd
// The order here is the order of the values PutText writes after each record's tag; change one and
// the other must follow. The NOP slots pad the record to its fixed size.
constexpr std::uint32_t kRecordRegisters[kRecordRegisterCount] = {platform::gs::PRIM,
                                                                  kGifNop,
                                                                  kGifNop,
                                                                  platform::gs::RGBAQ,
                                                                  platform::gs::UV,
                                                                  platform::gs::XYZ2,
                                                                  platform::gs::UV,
                                                                  platform::gs::XYZ2,
                                                                  kGifNop,
                                                                  kGifNop,
                                                                  kGifNop,
                                                                  kGifNop};
// Modulation multiplies by the texel and shifts right by 7, so ink of 0x80 keeps 0xFF as 0xFF *
// 0x80 >> 7 = 0xFF. The alpha of 0x80 is the GS's 1.0.
constexpr std::uint32_t kWhite = 0x80FFFFFF;
constexpr std::uint32_t kOne = 0x3F800000;  // Q = 1.0

// The highest block that still leaves room for texture and palette: 16384 - 33 = 16351, with the
// palette in the last block, 16383.
std::uint32_t s_fontBlock = kGsBlocks - kFontBlocks;

// NLOOP is not masked and must stay below 0x8000, or it would spill into the EOP bit at 15. NREG
// has four bits, in which 0 stands for 16 registers.
std::uint64_t GifTag(std::uint64_t nloop, bool eop, std::uint64_t flg, std::uint64_t nreg) {
  return nloop | static_cast<std::uint64_t>(eop) << 15 | flg << 58 | (nreg & 0xF) << 60;
}

// The font image in PSMT4, two pixels to a byte (the left one in the low nibble): index 1 ink, 0 clear.
const std::array<std::uint8_t, kFontImageBytes>& FontImage() {
  // A function-local static: the first call pays for the conversion, and the reference handed out
  // stays valid for the rest of the program.
  static const std::array<std::uint8_t, kFontImageBytes> image = [] {
    std::array<std::uint8_t, kFontImageBytes> pixels{};
    for (int code = kFirstCode; code < kFirstCode + kGlyphCount; ++code) {
      const int cell = code - kFirstCode;
      const int left = cell % kFontCellsPerRow * kCellWidth;
      const int top = cell / kFontCellsPerRow * kCellHeight;
      for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          if (!GlyphInk(static_cast<unsigned char>(code), x, y)) continue;
          // Pixel index in the whole texture, two to a byte. For 'A' (65) the cell is 33, so left
          // is 8 and top is 16; its pixel (1, 0) is 16 * 128 + 8 + 1 = 2057, the high nibble of
          // byte 1028.
          const int at = (top + y) * kFontWidth + left + x;
          pixels[at / 2] |= static_cast<std::uint8_t>(at % 2 == 0 ? 0x01 : 0x10);
        }
      }
    }
    return pixels;
  }();
  return image;
}

// Cursor over the packet. Copying through memcpy writes the 64-bit halves without treating the
// caller's 32-bit words as another type.
class Writer {
 public:
  explicit Writer(std::uint32_t* packet) : m_at(reinterpret_cast<std::uint8_t*>(packet)) {}
  void Put(std::uint64_t low, std::uint64_t high) {
    std::memcpy(m_at, &low, 8);
    std::memcpy(m_at + 8, &high, 8);
    m_at += kQuadwordBytes;
  }
  void PutBytes(const void* data, std::size_t bytes) {
    std::memcpy(m_at, data, bytes);
    m_at += bytes;
  }
  void Skip() { m_at += kQuadwordBytes; }

 private:
  std::uint8_t* m_at;
};

// Host-to-local transfer of a w x h rectangle at block `block` and its data.
void PutUpload(Writer& out, std::uint64_t block, std::uint64_t width, std::uint64_t psm, int w, int h, const void* data,
               std::uint32_t quadwords) {
  // One A+D tag with NLOOP 4 covers the four register writes below; kTransferSetupQuadwords counts
  // the same five quadwords.
  out.Put(GifTag(4, false, kGifPacked, 1), kGifAd);
  out.Put(block << 32 | width << 48 | psm << 56, platform::gs::BITBLTBUF);
  out.Put(0, platform::gs::TRXPOS);
  out.Put(static_cast<std::uint64_t>(w) | static_cast<std::uint64_t>(h) << 32, platform::gs::TRXREG);
  // Writing TRXDIR starts the transfer, so it comes after the three registers that describe it.
  out.Put(0, platform::gs::TRXDIR);
  // The quadword count must match the rectangle: 128 x 48 at 4 bits is 192 quadwords, 8 x 2 at 32
  // bits is 4.
  out.Put(GifTag(quadwords, false, kGifImage, 0), 0);
  out.PutBytes(data, quadwords * kQuadwordBytes);
}

}  // namespace

void SetFontBlock(std::uint32_t block) {
  if (block > kGsBlocks - kFontBlocks) {
    platform::ee::Fail("devfont: font block 0x%X leaves GS memory (the font takes %u blocks)", block, kFontBlocks);
  }
  s_fontBlock = block;
}

std::uint32_t FontBlock() {
  return s_fontBlock;
}

std::uint32_t TextPacketQuadwords(std::size_t characters) {
  // An empty text needs no header or prologue either. Otherwise the cost is 216 fixed quadwords
  // plus 7 per character, so 10 characters take 286.
  if (characters == 0) return 0;
  // Saturates rather than wraps, so that no text can look small enough to fit.
  const std::uint64_t quadwords = kHeaderQuadwords + kPrologueQuadwords + std::uint64_t{characters} * kRecordQuadwords;
  return quadwords > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(quadwords);
}

TextPacket PutText(std::uint32_t* packet, std::uint32_t capacityQuadwords, int x, int y, std::uint32_t z,
                   const char* text) {
  const std::size_t length = text != nullptr ? std::strlen(text) : 0;
  if (length == 0) return {0, 0};
  const std::uint32_t needed = TextPacketQuadwords(length);
  // The check uses the full length, before clipping, so a text partly out of range still needs
  // room for all its characters.
  if (needed > capacityQuadwords) {
    platform::ee::Fail("devfont: a text of %zu characters needs %u quadwords, the packet has room for %u", length,
                       needed, capacityQuadwords);
  }
  Writer out(packet);
  // The header quadword is passed over without being written, and the returned size leaves it out.
  out.Skip();
  PutUpload(out, s_fontBlock, kFontBufferWidth, platform::gs::PSMT4, kFontWidth, kFontHeight, FontImage().data(),
            kImageQuadwords);
  // The other 14 entries are zero from the initialiser. The palette goes up as 8 x 2 pixels, the
  // layout the GS expects of a 16-entry CSM1 palette.
  const std::array<std::uint32_t, kFontPaletteEntries> palette{kPaletteClear, kPaletteInk};
  PutUpload(out, s_fontBlock + kFontTextureBlocks, 1, platform::gs::PSMCT32, 8, 2, palette.data(), kPaletteQuadwords);
  // Only cells that end inside the coordinate range are drawn: a wrapped coordinate would land on the left.
  const int cellWidth = kCellWidth * kSubpixels;
  const int cellHeight = kCellHeight * kSubpixels;
  std::uint32_t records = 0;
  // Clips on the right by counting whole cells. With x = 65000 the right edges are 65128, 65256,
  // 65384 and 65512, and the next, 65640, is past 65536, so four records remain. A negative x or y
  // draws nothing.
  if (x >= 0 && y >= 0 && y + cellHeight < kCoordinateLimit) {
    while (records < length && x + static_cast<int>(records + 1) * cellWidth < kCoordinateLimit) ++records;
  }
  // With no records to follow, this tag has to carry EOP itself, or the GIF packet would stay
  // open.
  out.Put(GifTag(kStateRegisterCount, records == 0, kGifPacked, 1), kGifAd);
  // The texture memory was just rewritten, so texels the GS still has buffered must be dropped
  // before the first sprite samples it.
  out.Put(0, platform::gs::TEXFLUSH);
  // Bit 34 takes alpha from the texture, the function field left at 0 is modulate, and the 1 at
  // bit 61 makes the GS load the palette from its block into the CLUT buffer, which is why the
  // upload has to come first.
  const std::uint64_t tex0 = s_fontBlock | kFontBufferWidth << 14 | std::uint64_t{platform::gs::PSMT4} << 20 |
                             kTextureWidthLog2 << 26 | kTextureHeightLog2 << 30 | 1ull << 34 |
                             std::uint64_t{s_fontBlock + kFontTextureBlocks} << 37 | 1ull << 61;
  out.Put(tex0, platform::gs::TEX0_1);
  out.Put(0, platform::gs::TEX1_1);
  out.Put(kClampBoth, platform::gs::CLAMP_1);
  out.Put(kAlphaOver, platform::gs::ALPHA_1);
  out.Put(kPrimAttributes, platform::gs::PRMODE);

  std::uint64_t descriptors = 0;
  // Four bits per register, the first in the lowest nibble, so twelve descriptors fill 48 bits.
  for (std::uint32_t r = 0; r < kRecordRegisterCount; ++r) descriptors |= std::uint64_t{kRecordRegisters[r]} << (4 * r);
  for (std::uint32_t i = 0; i < records; ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    // Codes without a glyph take cell 0 but still get a record, so record i always belongs to
    // text[i].
    const int cell = code >= kFirstCode && code < kFirstCode + kGlyphCount ? code - kFirstCode : 0;
    const std::uint64_t u0 = static_cast<std::uint64_t>(cell % kFontCellsPerRow * cellWidth);
    const std::uint64_t v0 = static_cast<std::uint64_t>(cell / kFontCellsPerRow * cellHeight);
    const std::uint64_t x0 = static_cast<std::uint64_t>(x + static_cast<int>(i) * cellWidth);
    const std::uint64_t y0 = static_cast<std::uint64_t>(y);
    out.Put(GifTag(1, i + 1 == records, kGifReglist, kRecordRegisterCount), descriptors);
    out.Put(std::uint64_t{platform::gs::kSprite} | kPrimAttributes, 0);
    out.Put(0, kWhite | std::uint64_t{kOne} << 32);
    out.Put(u0 | v0 << 16, x0 | y0 << 16 | std::uint64_t{z} << 32);
    // The second corner is one cell further in both UV and XY, both in sixteenths, so 8 texels map
    // to 8 pixels. This second XYZ2 completes the sprite.
    out.Put((u0 + cellWidth) | (v0 + cellHeight) << 16,
            (x0 + cellWidth) | (y0 + cellHeight) << 16 | std::uint64_t{z} << 32);
    out.Put(0, 0);
    out.Put(0, 0);
  }
  return {kPrologueQuadwords + records * kRecordQuadwords, records};
}

}  // namespace platform::devfont
