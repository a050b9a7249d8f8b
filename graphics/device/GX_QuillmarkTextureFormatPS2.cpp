/*
 * Turns the texture chunk into a list of GS image levels held by the converter data, palettes
 * first and then the mip-map levels from largest to smallest. ReadTexture picks the pixel format
 * from the header's code and InitTexture does the rest. InitTexture checks sizes, counts and the
 * chunk's length before it allocates, so those failures need only Fault. Once levels exist, a
 * failure goes through Discard, which frees them before reporting.
 */
#include "graphics/device/GX_QuillmarkTextureFormatPS2.h"

#include "files/PK_Stream.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_QuillmarkTextureFormatLayout.h"
#include "graphics/device/GX_TextureFormatPS2.h"
#include "graphics/device/GX_TextureNative_Playstation2_Stats.h"
#include "graphics/device/GX_TexturePS2.h"

#include <algorithm>
#include <cstring>

namespace {

// The palette levels: 16 entries as an 8 × 2 32-bit image of 1 block, 256 as 16 × 16 of 4 blocks.
constexpr int kPalette16Width = 8;
constexpr int kPalette16Height = 2;
constexpr int kPalette16Blocks = 1;
constexpr int kPalette256Width = 16;
constexpr int kPalette256Height = 16;
constexpr int kPalette256Blocks = 4;
// GS memory holds 16,384 blocks: no level can take more.
constexpr int kGSMemoryBlocks = 16384;
// Widths and heights up to 2^20 keep every byte count below 2^45.
constexpr std::uint32_t kLargestSide = 1u << 20;

bool IsPowerOfTwo(std::uint32_t v) {
  // Subtracting 1 flips the lowest set bit and the zeros below it, so only a single-bit value
  // gives 0: 64 & 63 is 0, but 96 & 95 is 64. Zero would pass that test and is excluded by itself.
  return v != 0 && (v & (v - 1)) == 0;
}

// Halvings until below 2.
int Halvings(std::uint32_t v) {
  // For a power of two this is its base-2 logarithm: 256 gives 8 and 1 gives 0.
  int n = 0;
  while (v >= 2) {
    v /= 2;
    ++n;
  }
  return n;
}

// Words of DMA memory for a level: its bytes, rounded up to the whole quadwords its upload reads.
int LevelWords(long long bytes, int width, int height, int bitsPerPixel) {
  // The larger of the transfer's size and the file's size wins, so neither the upload nor the read
  // passes the end. For 100 bytes the second is 7 quadwords, or 28 words if the transfer needs no
  // more. The minimum of one quadword covers levels whose byte count rounds down to 0.
  const long long qwords = std::max(gxImageTransferQuadwords(width, height, bitsPerPixel), (bytes + 15) / 16);
  return static_cast<int>(std::max(qwords, 1LL) * 4);
}

}  // namespace

// Frees every level listed so far, including the one whose read has just failed, and resets the
// counts so that nothing refers to freed memory. The level's words and stats go first, since they
// are reached through the level.
bool gxxQuillmarkTextureFormatPS2::Discard(const char* what) {
  for (int i = 0; i < m_data->levelCount; ++i) {
    gxTexturePS2::FreeLevelWords(m_data->levels[i]->data);
    delete m_data->levels[i]->stats;
    delete m_data->levels[i];
    m_data->levels[i] = nullptr;
  }
  m_data->levelCount = 0;
  m_data->paletteCount = 0;
  m_native = false;
  m_paletteEntryCount = 0;
  return Fault(what);
}

bool gxxQuillmarkTextureFormatPS2::ReadTexture() {
  const gxFormat* format = nullptr;
  switch (GetFormatCode()) {
    case gxQtf::kCode32:
      format = &format32;
      break;
    case gxQtf::kCode24:
      format = &format24;
      break;
    case gxQtf::kCode16:
      format = &format16;
      break;
    case gxQtf::kCode8:
    // Plain and swizzled codes share a format here; InitTexture looks at the code's top bit again
    // to choose the upload layout.
    case gxQtf::kCode8Swizzled:
      format = &format8;
      break;
    case gxQtf::kCode4:
    case gxQtf::kCode4Swizzled:
      format = &format4;
      break;
    default:
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "Texture file \"%s\": format code 0x%02X is not a texture format (offset %d)\n",
          m_parser->GetStream()->FileName().c_str(), GetFormatCode(), m_parser->Tell()));
      qorFatalErrorMinimal();
  }
  return InitTexture(format);
}

bool gxxQuillmarkTextureFormatPS2::InitTexture(const gxFormat* format) {
  const bool indexed = format->psm == gxPSMT8 || format->psm == gxPSMT4;
  const bool swizzled = (GetFormatCode() & gxQtf::kCodeSwizzled) != 0;
  // Powers of two let each mip-map step halve both sides exactly, and make Halvings give a true
  // logarithm.
  if (!IsPowerOfTwo(m_width) || !IsPowerOfTwo(m_height)) return Fault("the size is zero or not a power of two");
  if (m_width > kLargestSide || m_height > kLargestSide) return Fault("the size is too large");
  if (m_mipMapCount > static_cast<std::uint32_t>(gxQtf::kMaxMipMaps)) return Fault("more than 7 mip-map levels");
  // An indexed texture has at least one palette: headers before version 3 leave the count at 0,
  // which is read here as 1.
  const std::uint32_t palettes = indexed ? std::max<std::uint32_t>(1, m_paletteCount) : 0;
  if (palettes + m_mipMapCount > static_cast<std::uint32_t>(gxQtf::kMaxLevels)) {
    return Fault("more than 16 palettes and mip-map levels");
  }
  // Every level keeps at least one pixel of its upload format.
  const std::uint32_t smallest = std::min(m_width, m_height) >> (swizzled ? 1 : 0);
  // A swizzled 64 × 32 texture has a smallest upload side of 16, so 5 levels end at 1 pixel and a
  // sixth is refused.
  if ((smallest >> (m_mipMapCount - 1)) == 0) return Fault("a mip-map level is smaller than a pixel");

  m_depth = format->depth;
  m_native = true;
  m_paletteEntryCount = format->psm == gxPSMT4 ? 16 : (format->psm == gxPSMT8 ? 256 : 0);
  const int entries = m_paletteEntryCount;
  const int mips = static_cast<int>(m_mipMapCount);

  // All the chunk's bytes, before anything is taken.
  long long need = static_cast<long long>(palettes) * entries * gxQtf::kPaletteEntryBytes;
  // Each level takes a quarter of the bytes of the one before. An 8-bit 64 × 64 texture with one
  // palette and two levels needs 1024 + 4096 + 1024 = 6144 bytes; a longer chunk is accepted.
  long long levelBytes = static_cast<long long>(format->depth) * m_width * m_height / 8;
  for (int i = 0; i < mips; ++i, levelBytes /= 4) need += levelBytes;
  if (need > static_cast<long long>(m_textureChunkSize)) return Fault("the texture chunk is shorter than its levels");

  gxPS2ConverterData& d = *m_data;
  d.gsFormat = format->psm;
  d.width = d.levelWidth = static_cast<int>(m_width);
  d.height = d.levelHeight = static_cast<int>(m_height);
  d.log2Width = Halvings(m_width);
  d.log2Height = Halvings(m_height);
  d.mipCount = mips;
  std::fill(std::begin(d.mipOffsets), std::end(d.mipOffsets), 0);
  d.paletteCount = static_cast<int>(palettes);
  // The list restarts without freeing anything, so the converter data must not arrive still owning
  // levels.
  d.levelCount = 0;

  for (int p = 0; p < static_cast<int>(palettes); ++p) {
    const bool big = entries == 256;
    auto* level = new gxTextureNative_Playstation2_ImageData(
        gxTexturePS2::AllocLevelWords(entries), gxPSMCT32, big ? kPalette256Width : kPalette16Width,
        big ? kPalette256Height : kPalette16Height, 32, big ? kPalette256Width : kPalette16Width, nullptr,
        big ? kPalette256Blocks : kPalette16Blocks);
    // The level is listed before its data is read, so that Discard can find it if the read fails.
    d.levels[d.levelCount++] = level;
    if (!m_parser->ReadUInt8(level->data, entries * gxQtf::kPaletteEntryBytes)) {
      return Discard("a palette is cut short");
    }
  }

  int uploadFormat = format->psm;
  int width = static_cast<int>(m_width);
  int height = static_cast<int>(m_height);
  long long bytes = static_cast<long long>(format->depth) * width * height / 8;
  // Only the description of the upload changes, not the byte count: 128 × 64 pixels of 8 bits and
  // 64 × 32 of 32 bits are both 8192 bytes. That is why bytes is worked out before the sides are
  // halved.
  if (swizzled) {
    uploadFormat = format->psm == gxPSMT8 ? gxPSMCT32 : gxPSMCT16;
    width /= 2;
    height /= 2;
  }
  const gxFormat* upload = gxFormatFromPSM(uploadFormat);
  // Starts from the texture's full width even when swizzled: a 64-wide upload of a 128-wide
  // texture keeps a buffer width of 128.
  int bufferWidth = static_cast<int>(m_width);
  for (int i = 0; i < mips; ++i) {
    const int blocks = GetGSMemBlocks(upload, width, height);
    if (blocks > kGSMemoryBlocks) return Discard("a level is larger than GS memory");
    std::uint32_t* words = gxTexturePS2::AllocLevelWords(LevelWords(bytes, width, height, upload->depth));
    auto* level = new gxTextureNative_Playstation2_ImageData(words, uploadFormat, width, height, upload->depth,
                                                             bufferWidth, nullptr, blocks);
    // The level itself carries the upload format; this keeps the format the pixels are to be read
    // as, which differs when swizzled.
    level->textureFormat = format->psm;
    d.levels[d.levelCount++] = level;
    const int wordCount = LevelWords(bytes, width, height, upload->depth);
    // Rounding up to quadwords can leave words past the file's bytes; clearing them keeps stray
    // memory out of the upload.
    std::memset(words, 0, static_cast<std::size_t>(wordCount) * 4);
    if (!m_parser->ReadUInt8(words, static_cast<int>(bytes))) return Discard("a mip-map level is cut short");
    bytes /= 4;
    width /= 2;
    height /= 2;
    bufferWidth /= 2;
  }
  return true;
}
