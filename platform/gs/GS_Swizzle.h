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

// A table of offsets that moves each bit of its index to a place of its own (table[x] is the OR of
// table[1 << k] over the bits k of x, each of those a single bit at or above k): the index's bits taken in runs
// that move alike, so that the offset is worked out in a few shifts instead of read from the table.
struct GS_BitScatter {
  static constexpr int kMaxRuns = 8;
  int runs = 0;
  std::uint32_t mask[kMaxRuns] = {};
  int shift[kMaxRuns] = {};
  // Each run's mask and shift in eight lanes: the eight-place scatter takes them as the operands of its AND and its
  // shift straight from memory, a run at three instructions instead of five.
  std::uint32_t maskLanes[kMaxRuns][8] = {};
  std::uint32_t shiftLanes[kMaxRuns][8] = {};
  std::uint32_t Apply(std::uint32_t x) const {
    std::uint32_t offset = 0;
    for (int k = 0; k < runs; ++k) offset |= (x & mask[k]) << shift[k];
    return offset;
  }
};
// Fills `out` and returns true when table[0 … size - 1] (size a power of two) is such a table.
bool gsFindBitScatter(const std::uint32_t* table, int size, GS_BitScatter& out);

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
  const std::uint32_t* pageOffsets;   // element offset inside the page, by (x + y * pageWidth)
  const std::uint8_t* highestBlocks;  // gsLastBlock's table: the highest block a rectangle of blocks reaches
  // Formats whose offsets inside a page split into a part of the column and a part of the row (those of 16 bits
  // and more): pageOffsets[x + y * pageWidth] == columnOffsets[x] + rowOffsets[y]. Null for the others.
  const std::uint32_t* columnOffsets;
  const std::uint32_t* rowOffsets;
  int pageElementsShift;  // log2 of the elements in a page
  // columnOffsets and rowOffsets as bit scatters, where they are (null where not).
  const GS_BitScatter* columnBits = nullptr;
  const GS_BitScatter* rowBits = nullptr;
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

// gsPixelIndex along one row: the row's part worked out once, then Index(x) == gsPixelIndex(…, x, y).
struct GS_RowIndex {
  std::uint32_t base = 0;  // element index of the row's first page, less its offsets
  std::uint32_t pageStep = 0;
  std::uint32_t pageMask = 0;
  int pageWidthShift = 0;
  const std::uint32_t* offsets = nullptr;  // the row's offsets inside a page

  GS_RowIndex() = default;
  GS_RowIndex(const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw, int y) {
    const std::uint32_t uy = static_cast<std::uint32_t>(y);
    const std::uint32_t pagesPerRow = (bw * 64 + layout.pageWidth - 1) >> layout.pageWidthShift;
    base = (bp + (uy >> layout.pageHeightShift) * pagesPerRow * 32) * layout.elementsPerBlock;
    pageStep = 32 * layout.elementsPerBlock;
    pageMask = static_cast<std::uint32_t>(layout.pageWidth - 1);
    pageWidthShift = layout.pageWidthShift;
    offsets = layout.pageOffsets + ((uy & (layout.pageHeight - 1)) << layout.pageWidthShift);
  }
  std::uint32_t Index(int x) const {
    const std::uint32_t ux = static_cast<std::uint32_t>(x);
    return base + (ux >> pageWidthShift) * pageStep + offsets[ux & pageMask];
  }
};

// The GS_RowIndex of each row of one buffer, the buffer's part found once: a row then takes a shift, a multiply and
// two adds. Row(y) is GS_RowIndex(layout, bp, bw, y), modulo 2^32 as that wraps.
struct GS_RowMaker {
  std::uint32_t base = 0;         // element index of the buffer's first page
  std::uint32_t pageRowStep = 0;  // elements in a row of pages
  std::uint32_t pageStep = 0;
  std::uint32_t pageMask = 0;
  std::uint32_t pageHeightMask = 0;
  int pageWidthShift = 0, pageHeightShift = 0;
  const std::uint32_t* pageOffsets = nullptr;

  GS_RowMaker() = default;
  GS_RowMaker(const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw)
      : base(bp * layout.elementsPerBlock),
        pageRowStep(((bw * 64 + layout.pageWidth - 1) >> layout.pageWidthShift) * 32 * layout.elementsPerBlock),
        pageStep(32 * layout.elementsPerBlock),
        pageMask(static_cast<std::uint32_t>(layout.pageWidth - 1)),
        pageHeightMask(static_cast<std::uint32_t>(layout.pageHeight - 1)),
        pageWidthShift(layout.pageWidthShift),
        pageHeightShift(layout.pageHeightShift),
        pageOffsets(layout.pageOffsets) {}
  GS_RowIndex Row(int y) const {
    const std::uint32_t uy = static_cast<std::uint32_t>(y);
    GS_RowIndex row;
    row.base = base + (uy >> pageHeightShift) * pageRowStep;
    row.pageStep = pageStep;
    row.pageMask = pageMask;
    row.pageWidthShift = pageWidthShift;
    row.offsets = pageOffsets + ((uy & pageHeightMask) << pageWidthShift);
    return row;
  }
};

// gsPixelIndex of one buffer in a format whose offsets split (columnOffsets not null), as a part of the row and a
// part of the column worked out apart: Row(y) + Column(x) == gsPixelIndex(…, x, y), modulo 2^32 as it wraps.
struct GS_SplitIndex {
  std::uint32_t base = 0;  // element index of the buffer's first page
  std::uint32_t pagesPerRow = 0;
  std::uint32_t rowStep = 0;  // elements in a row of pages
  int pageWidthShift = 0, pageHeightShift = 0, pageElementsShift = 0;
  std::uint32_t pageWidthMask = 0, pageHeightMask = 0;
  const std::uint32_t* columnOffsets = nullptr;
  const std::uint32_t* rowOffsets = nullptr;
  const GS_BitScatter* columnBits = nullptr;  // the tables' bit scatters, where they are
  const GS_BitScatter* rowBits = nullptr;

  GS_SplitIndex() = default;
  GS_SplitIndex(const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw)
      : base(bp * layout.elementsPerBlock),
        pagesPerRow((bw * 64 + layout.pageWidth - 1) >> layout.pageWidthShift),
        rowStep(pagesPerRow << layout.pageElementsShift),
        pageWidthShift(layout.pageWidthShift),
        pageHeightShift(layout.pageHeightShift),
        pageElementsShift(layout.pageElementsShift),
        pageWidthMask(static_cast<std::uint32_t>(layout.pageWidth - 1)),
        pageHeightMask(static_cast<std::uint32_t>(layout.pageHeight - 1)),
        columnOffsets(layout.columnOffsets),
        rowOffsets(layout.rowOffsets),
        columnBits(layout.columnBits),
        rowBits(layout.rowBits) {}
  // x and y must not be negative.
  std::uint32_t Row(int y) const {
    const auto uy = static_cast<std::uint32_t>(y);
    return base + (uy >> pageHeightShift) * rowStep + rowOffsets[uy & pageHeightMask];
  }
  std::uint32_t Column(int x) const {
    const auto ux = static_cast<std::uint32_t>(x);
    return ((ux >> pageWidthShift) << pageElementsShift) + columnOffsets[ux & pageWidthMask];
  }
};

// Element offsets of pixels x … x + 3 of a row from pixel x's, for x a multiple of 4, in the formats of 32 and 16
// bits a pixel: the four lie in one block, in one row of one of its columns.
inline constexpr std::uint32_t kQuadOffsets32[4] = {0, 1, 4, 5};
inline constexpr std::uint32_t kQuadOffsets16[4] = {0, 2, 8, 10};
inline const std::uint32_t* gsQuadOffsets(const GS_PsmLayout& layout) {
  return layout.bits == 16 ? kQuadOffsets16 : kQuadOffsets32;
}

// Where the pixels of a row's sixteen columns from a multiple of 16 lie in a 16-bit layout, in half-words from the
// first: a pixel and the one eight columns on side by side, in four runs of four half-words 16 bytes apart. In a
// 32-bit layout eight columns from a multiple of 8 lie in four runs of two words, 16 bytes apart.
inline constexpr std::uint32_t kRun16Offsets[16] = {0, 2, 8, 10, 16, 18, 24, 26, 1, 3, 9, 11, 17, 19, 25, 27};
inline constexpr std::uint32_t kRun32Offsets[8] = {0, 1, 4, 5, 8, 9, 12, 13};
// True when every row of the layout's pages keeps its runs of columns as kRun16Offsets (16-bit) or kRun32Offsets
// (32-bit) say; found once for each format.
bool gsKeepsRuns(const GS_PsmLayout& layout);

// A block no lower than the lowest one a rectangle of a buffer from (x0, y0) touches: the first of its first page.
inline std::uint32_t gsFirstBlock(const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw, int x0, int y0) {
  const std::uint32_t pagesPerRow = (bw * 64 + layout.pageWidth - 1) >> layout.pageWidthShift;
  return bp + ((static_cast<std::uint32_t>(y0) >> layout.pageHeightShift) * pagesPerRow +
               (static_cast<std::uint32_t>(x0) >> layout.pageWidthShift)) *
                  32;
}

// The highest block a rectangle of a buffer touches (for bounds checks before writing).
std::uint32_t gsLastBlock(const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw, int x0, int y0, int x1,
                          int y1);

// Raw pixel values as a transfer moves them (PSMCT24: 24 bits, PSMT4HL: 4 bits, …). Addresses wrap at 4 MiB
// as the hardware's do; callers check bounds where a write must not wrap. Inline: the sampler reads every
// texel through here. gsReadElement reads the value at an element index gsPixelIndex or GS_RowIndex found.
inline std::uint32_t gsReadElement(const std::uint32_t* memory, const GS_PsmLayout& layout, std::uint32_t index) {
  switch (layout.bits) {
    case 32: {
      const std::uint32_t word = memory[index & (kLocalMemoryWords - 1)];
      switch (layout.psm) {
        case PSMCT24:
        case PSMZ24:
          return word & 0xFFFFFF;
        case PSMT8H:
          return word >> 24;
        case PSMT4HL:
          return (word >> 24) & 0xF;
        case PSMT4HH:
          return word >> 28;
        default:
          return word;
      }
    }
    case 16:
      return reinterpret_cast<const std::uint16_t*>(memory)[index & (kLocalMemoryBytes / 2 - 1)];
    case 8:
      return reinterpret_cast<const std::uint8_t*>(memory)[index & (kLocalMemoryBytes - 1)];
    default: {
      const std::uint8_t byte = reinterpret_cast<const std::uint8_t*>(memory)[(index >> 1) & (kLocalMemoryBytes - 1)];
      return (index & 1) ? byte >> 4 : byte & 0xF;
    }
  }
}
inline std::uint32_t gsReadPixel(const std::uint32_t* memory, const GS_PsmLayout& layout, std::uint32_t bp,
                                 std::uint32_t bw, int x, int y) {
  return gsReadElement(memory, layout, gsPixelIndex(layout, bp, bw, x, y));
}

inline void gsWritePixel(std::uint32_t* memory, const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw, int x,
                         int y, std::uint32_t value) {
  const std::uint32_t index = gsPixelIndex(layout, bp, bw, x, y);
  switch (layout.bits) {
    case 32: {
      std::uint32_t& word = memory[index & (kLocalMemoryWords - 1)];
      switch (layout.psm) {
        case PSMCT24:
        case PSMZ24:
          word = (word & 0xFF000000u) | (value & 0xFFFFFF);
          break;
        case PSMT8H:
          word = (word & 0x00FFFFFFu) | (value << 24);
          break;
        case PSMT4HL:
          word = (word & 0xF0FFFFFFu) | ((value & 0xF) << 24);
          break;
        case PSMT4HH:
          word = (word & 0x0FFFFFFFu) | ((value & 0xF) << 28);
          break;
        default:
          word = value;
      }
      return;
    }
    case 16:
      reinterpret_cast<std::uint16_t*>(memory)[index & (kLocalMemoryBytes / 2 - 1)] = static_cast<std::uint16_t>(value);
      return;
    case 8:
      reinterpret_cast<std::uint8_t*>(memory)[index & (kLocalMemoryBytes - 1)] = static_cast<std::uint8_t>(value);
      return;
    default: {
      std::uint8_t& byte = reinterpret_cast<std::uint8_t*>(memory)[(index >> 1) & (kLocalMemoryBytes - 1)];
      byte = (index & 1) ? static_cast<std::uint8_t>((byte & 0x0F) | ((value & 0xF) << 4))
                         : static_cast<std::uint8_t>((byte & 0xF0) | (value & 0xF));
    }
  }
}

}  // namespace platform::gs
