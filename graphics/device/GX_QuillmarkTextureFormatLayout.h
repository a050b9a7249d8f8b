// The ".qtf" native texture file: a "FORM" of type "QTF0" holding a header chunk and a "TXTR" chunk (the
// palettes, then the mip-map levels, laid out as the GS receives them). Shared by the reader, the
// converter, the tests and the fuzz seeds.
#pragma once
#include <cstdint>

namespace gxQtf {

// Four bytes as they stand in the file, read as one little-endian word.
constexpr std::uint32_t Id(char a, char b, char c, char d) {
  return static_cast<std::uint8_t>(a) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24;
}

constexpr std::uint32_t kForm = Id('F', 'O', 'R', 'M');
constexpr std::uint32_t kFormType = Id('Q', 'T', 'F', '0');
constexpr std::uint32_t kHeader = Id('H', 'D', 'R', ' ');
constexpr std::uint32_t kHeader1 = Id('H', 'D', 'R', '1');
constexpr std::uint32_t kHeader2 = Id('H', 'D', 'R', '\x02');
constexpr std::uint32_t kHeader3 = Id('H', 'D', 'R', '\x03');
constexpr std::uint32_t kTexture = Id('T', 'X', 'T', 'R');

// Form header: identifier, size (bytes after this field), type.
constexpr int kFormHeaderBytes = 12;
// Chunk header: identifier, size of the data that follows.
constexpr int kChunkHeaderBytes = 8;

// Header chunk data: eight words.
constexpr int kHeaderBytes = 32;
constexpr int kHeaderWords = 8;
constexpr int kHeaderPixelFormat = 0;  // 'P', 'S', '2', code
constexpr int kHeaderFlags = 1;
constexpr int kHeaderWidth = 2;
constexpr int kHeaderHeight = 3;
constexpr int kHeaderMipMaps = 4;   // 0 is read as 1
constexpr int kHeaderPalettes = 5;  // read only from a version-3 header
constexpr int kHeaderReserved0 = 6;
constexpr int kHeaderReserved1 = 7;
constexpr std::uint32_t kPixelFormatTag = Id('P', 'S', '2', '\0');
constexpr std::uint32_t kPixelFormatTagMask = 0x00FFFFFF;
constexpr int kPixelFormatCodeShift = 24;

// Alpha flags.
constexpr std::uint32_t kFlagOpaque = 1;
constexpr std::uint32_t kFlagAlphaThreshold = 2;

// Format codes. Bit 7: indexed pixels already in GS memory order, sent as a half-size 32-bit (8-bit) or
// 16-bit (4-bit) image.
constexpr std::uint32_t kCode32 = 0x02;
constexpr std::uint32_t kCode24 = 0x0C;
constexpr std::uint32_t kCode16 = 0x07;
constexpr std::uint32_t kCode8 = 0x0B;
constexpr std::uint32_t kCode8Swizzled = 0x8B;
constexpr std::uint32_t kCode4 = 0x0A;
constexpr std::uint32_t kCode4Swizzled = 0x8A;
constexpr std::uint32_t kCodeSwizzled = 0x80;

// A palette entry is four bytes: red, green, blue, alpha (0x80 opaque).
constexpr int kPaletteEntryBytes = 4;

// A texture holds at most this many levels (palettes and mip-map levels), and this many mip-map levels.
constexpr int kMaxLevels = 16;
constexpr int kMaxMipMaps = 7;

}  // namespace gxQtf
