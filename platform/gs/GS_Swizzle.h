// Where each pixel of each GS pixel format lives in the 4 MiB of local memory: pages, blocks and columns.
// The one place that knows the arrangement; the synthesiser, the tools and the tests all address through it.
#pragma once
#include <cstdint>

namespace platform::gs {

// Pixel storage modes (TEX0.PSM, FRAME.PSM, BITBLTBUF.SPSM/DPSM, DISPFB.PSM).
enum : std::uint32_t {
  PSMCT32 = 0x00,
  PSMCT24 = 0x01,
  PSMCT16 = 0x02,
  PSMCT16S = 0x0A,
  PSMT8 = 0x13,
  PSMT4 = 0x14,
  PSMT8H = 0x1B,
  PSMT4HL = 0x24,
  PSMT4HH = 0x2C,
  PSMZ32 = 0x30,
  PSMZ24 = 0x31,
  PSMZ16 = 0x32,
  PSMZ16S = 0x3A,
};

constexpr std::uint32_t kLocalMemoryBytes = 4u << 20;
constexpr std::uint32_t kLocalMemoryWords = kLocalMemoryBytes / 4;
constexpr std::uint32_t kBlockBytes = 256;
constexpr std::uint32_t kPageBytes = 8192;
constexpr std::uint32_t kBlockCount = kLocalMemoryBytes / kBlockBytes;  // 16,384

// The shape of one format. `bits` is the storage size of a pixel in memory (32 for PSMCT24 and the
// high-bit formats, which live inside 32-bit words); `valueBits` is what a host transfer carries per pixel.
struct GS_PsmLayout {
  std::uint32_t psm;
  int bits;
  int valueBits;
  int pageWidth, pageHeight;
  int blockWidth, blockHeight;
  int pageWidthShift, pageHeightShift;
  std::uint32_t elementsPerBlock;
  const std::uint32_t* pageOffsets;  // element offset inside the page, by (x + y * pageWidth)
};

// The layout of a format, or null when `psm` is not one the GS stores.
const GS_PsmLayout* gsLayout(std::uint32_t psm);

// Number of the block inside its page that holds pixel (x, y) (x, y taken modulo the page size).
int gsBlockInPage(std::uint32_t psm, int x, int y);

// Element index of pixel (x, y) in a buffer at block `bp` that is `bw` × 64 pixels wide. Elements are the
// format's storage units: words for the 32-bit formats, half-words, bytes or nibbles. Not wrapped.
// x and y must not be negative.
inline std::uint32_t gsPixelIndex(const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw, int x, int y) {
  const std::uint32_t ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
  const std::uint32_t pagesPerRow = (bw * 64 + layout.pageWidth - 1) >> layout.pageWidthShift;
  const std::uint32_t page = (uy >> layout.pageHeightShift) * pagesPerRow + (ux >> layout.pageWidthShift);
  const std::uint32_t inPage =
      (ux & (layout.pageWidth - 1)) + ((uy & (layout.pageHeight - 1)) << layout.pageWidthShift);
  return (bp + page * 32) * layout.elementsPerBlock + layout.pageOffsets[inPage];
}

// The highest block a rectangle of a buffer touches (for bounds checks before writing).
std::uint32_t gsLastBlock(const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw, int x0, int y0, int x1,
                          int y1);

// Raw pixel values as a transfer moves them (PSMCT24: 24 bits, PSMT4HL: 4 bits, …). Addresses wrap at 4 MiB
// as the hardware's do; callers check bounds where a write must not wrap.
std::uint32_t gsReadPixel(const std::uint32_t* memory, const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw,
                          int x, int y);
void gsWritePixel(std::uint32_t* memory, const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw, int x, int y,
                  std::uint32_t value);

}  // namespace platform::gs
