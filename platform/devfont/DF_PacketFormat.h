// The debug font's text packet: a header quadword the caller turns into its DMA tag, the GIF data that
// uploads the font texture and its palette and sets up texturing, then one 112-byte record per character (a
// REGLIST GIF tag and twelve register values drawing the glyph as a sprite), the colour word 40 bytes in.
#pragma once
#include <cstdint>

namespace platform::devfont {

constexpr std::uint32_t kQuadwordBytes = 16;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 8;

// Font texture: PSMT4, 16 cells to a row, 6 rows, in one PSMT4 page (32 blocks); the 16-entry PSMCT32
// palette in the block after it.
constexpr int kFontCellsPerRow = 16;
constexpr int kFontWidth = kFontCellsPerRow * kCellWidth;  // 128
constexpr int kFontHeight = 6 * kCellHeight;               // 48
constexpr std::uint32_t kFontImageBytes = kFontWidth * kFontHeight / 2;
constexpr std::uint32_t kFontTextureBlocks = 32;
constexpr std::uint32_t kFontPaletteEntries = 16;
constexpr std::uint32_t kFontBlocks = kFontTextureBlocks + 1;
constexpr std::uint32_t kGsBlocks = 16384;
// Palette: index 0 clear, index 1 ink (0x80 in every channel: modulating leaves the record's colour as it is).
constexpr std::uint32_t kPaletteClear = 0x00000000;
constexpr std::uint32_t kPaletteInk = 0x80808080;

// Packet layout in quadwords.
constexpr std::uint32_t kHeaderQuadwords = 1;
constexpr std::uint32_t kTransferSetupQuadwords = 1 + 4;  // A+D tag, BITBLTBUF, TRXPOS, TRXREG, TRXDIR
constexpr std::uint32_t kImageQuadwords = kFontImageBytes / kQuadwordBytes;
constexpr std::uint32_t kPaletteQuadwords = kFontPaletteEntries * 4 / kQuadwordBytes;
constexpr std::uint32_t kStateRegisterCount = 6;  // TEXFLUSH, TEX0_1, TEX1_1, CLAMP_1, ALPHA_1, PRMODE
constexpr std::uint32_t kPrologueQuadwords = kTransferSetupQuadwords + 1 + kImageQuadwords + kTransferSetupQuadwords +
                                             1 + kPaletteQuadwords + 1 + kStateRegisterCount;
constexpr std::uint32_t kFirstRecordOffset = (kHeaderQuadwords + kPrologueQuadwords) * kQuadwordBytes;

// A character record: REGLIST tag with these registers, one 64-bit value each.
constexpr std::uint32_t kRecordBytes = 112;
constexpr std::uint32_t kRecordQuadwords = kRecordBytes / kQuadwordBytes;
constexpr std::uint32_t kRecordRegisterCount = 12;
constexpr std::uint32_t kGifNop = 0xF;
// Descriptors in order: PRIM, NOP, NOP, RGBAQ, UV, XYZ2, UV, XYZ2, NOP, NOP, NOP, NOP.
constexpr int kRecordColourRegister = 3;
// RGBAQ's low word: 0xAABBGGRR.
constexpr std::uint32_t kRecordColourOffset = kQuadwordBytes + kRecordColourRegister * 8;
static_assert(kRecordColourOffset == 40);
constexpr std::uint32_t kRecordFirstCornerUvRegister = 4;

// GS primitive coordinates are 12.4 fixed point in 16 bits.
constexpr int kSubpixels = 16;
constexpr int kCoordinateLimit = 0x10000;

}  // namespace platform::devfont
