/*
 * Builds, for thirteen pixel formats, tables that turn a pixel's place in a page into its element
 * offset in local memory, and answers lookups from them. The first lookup constructs one set of
 * tables: block numbers and in-block offsets are combined into full page tables, which are then
 * tested for cheaper forms, a column plus row split and bit scatters. The layouts handed out point
 * into those tables, so the pointers are filled in once the tables have reached their final place.
 * Bounds queries and the run test read the same data, and nothing changes it after construction.
 */
#include "platform/gs/GS_Swizzle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <vector>

namespace platform::gs {

namespace {

// Block numbering inside a page, by block column + block row × blocks per page row.
// PSMCT32, PSMCT24, PSMT8 and the formats stored in 32-bit words: 8 × 4 blocks.
constexpr std::uint8_t kBlocksCT32[32] = {0, 1, 4,  5,  16, 17, 20, 21, 2,  3,  6,  7,  18, 19, 22, 23,
                                          8, 9, 12, 13, 24, 25, 28, 29, 10, 11, 14, 15, 26, 27, 30, 31};
// PSMCT16 and PSMT4: 4 × 8 blocks.
constexpr std::uint8_t kBlocksCT16[32] = {0,  2,  8,  10, 1,  3,  9,  11, 4,  6,  12, 14, 5,  7,  13, 15,
                                          16, 18, 24, 26, 17, 19, 25, 27, 20, 22, 28, 30, 21, 23, 29, 31};
// PSMCT16S: 4 × 8 blocks.
constexpr std::uint8_t kBlocksCT16S[32] = {0, 2, 16, 18, 1, 3, 17, 19, 8,  10, 24, 26, 9,  11, 25, 27,
                                           4, 6, 20, 22, 5, 7, 21, 23, 12, 14, 28, 30, 13, 15, 29, 31};
// The depth formats number the blocks of a page from the other end: the colour block number XOR 24.
constexpr int kDepthBlockFlip = 24;

// Offsets inside a block: four columns of two (32- and 16-bit) or four (8- and 4-bit) rows each.
int ColumnOffset32(int x, int y) {
  // The bits of x and y land on separate bits of the offset, so column and row parts simply add:
  // (5, 3) gives 16 + 1 + 8 + 2 = 27.
  return (y >> 1) * 16 + (x & 1) + ((x >> 1) & 1) * 4 + ((x >> 2) & 1) * 8 + (y & 1) * 2;
}
int ColumnOffset16(int x, int y) {
  // Pixels eight columns apart are neighbouring half-words: x = 0 is at 0 and x = 8 at 1.
  return (y >> 1) * 32 + (x & 1) * 2 + ((x >> 1) & 3) * 8 + ((x >> 3) & 1) + (y & 1) * 4;
}
int ColumnOffset8(int x, int y) {
  const int column = y >> 2;
  // The exchange of four-pixel groups depends on x and y together, so these offsets cannot be
  // split into a column part and a row part: (4, 0) is at 32, (0, 2) at 33, but (4, 2) at 1.
  const int swap = ((x >> 2) & 1) ^ ((y >> 1) & 1) ^ (column & 1);
  return column * 64 + (x & 1) * 4 + ((x >> 1) & 1) * 16 + swap * 32 + ((x >> 3) & 1) * 2 + (y & 1) * 8 +
         ((y >> 1) & 1);
}
int ColumnOffset4(int x, int y) {
  const int column = y >> 2;
  // The same exchange as in ColumnOffset8, in nibbles: (9, 1) has no swap and lies at 8 + 2 + 16 =
  // 26.
  const int swap = ((x >> 2) & 1) ^ ((y >> 1) & 1) ^ (column & 1);
  return column * 128 + (x & 1) * 8 + ((x >> 1) & 1) * 32 + swap * 64 + ((x >> 3) & 3) * 2 + (y & 1) * 16 +
         ((y >> 1) & 1);
}

// What tells one format's arrangement from another's. blocks must hold an entry for each of the
// page's 32 blocks, and column takes coordinates already reduced to one block.
struct Shape {
  int bits, pageWidth, pageHeight, blockWidth, blockHeight;
  const std::uint8_t* blocks;
  int flip;
  int (*column)(int, int);
};

// x and y must not be negative, since % keeps the sign and the table index would too. Example:
// (40, 9) in PSMCT32 is block column 5, row 1, entry 13, so block 19; PSMZ32 flips that to 19 ^ 24
// = 11.
int BlockNumber(const Shape& shape, int x, int y) {
  const int perRow = shape.pageWidth / shape.blockWidth;
  const int bx = (x % shape.pageWidth) / shape.blockWidth;
  const int by = (y % shape.pageHeight) / shape.blockHeight;
  return shape.blocks[bx + by * perRow] ^ shape.flip;
}

struct Table {
  Shape shape;
  GS_PsmLayout layout;
  std::vector<std::uint32_t> offsets;
  // The offsets split by column and row, when they do (empty when not).
  std::vector<std::uint32_t> columns, rows;
  // The same as bit scatters, where they are.
  GS_BitScatter columnBits, rowBits;
  bool columnScatter = false, rowScatter = false;
  // The highest block number inside a page that a rectangle of blocks reaches, by its first and last block
  // column and row: ((column0 × columns + column1) × rows + row0) × rows + row1 (32 blocks a page, so 1,024).
  std::array<std::uint8_t, 1024> highest;
};

Table MakeTable(std::uint32_t psm, int valueBits, const Shape& shape) {
  Table table{shape, {}, {}, {}, {}, {}, {}, false, false, {}};
  table.offsets.resize(static_cast<std::size_t>(shape.pageWidth) * shape.pageHeight);
  // Elements in a 256-byte block: 64 words, 128 half-words, 256 bytes or 512 nibbles.
  const int perBlock = static_cast<int>(kBlockBytes) * 8 / shape.bits;
  for (int y = 0; y < shape.pageHeight; ++y) {
    for (int x = 0; x < shape.pageWidth; ++x) {
      table.offsets[x + y * shape.pageWidth] = static_cast<std::uint32_t>(
          BlockNumber(shape, x, y) * perBlock + shape.column(x % shape.blockWidth, y % shape.blockHeight));
    }
  }
  // Row 0's offsets are the column parts, column 0's less pixel (0, 0)'s the row parts (modulo 2^32: the depth
  // formats put pixel (0, 0) past others).
  table.columns.assign(table.offsets.begin(), table.offsets.begin() + shape.pageWidth);
  for (int y = 0; y < shape.pageHeight; ++y)
    table.rows.push_back(table.offsets[y * shape.pageWidth] - table.offsets[0]);
  // The break leaves only the inner loop; clearing rows is what ends the outer one. A single
  // mismatch drops both tables, so a format has either the whole split or none of it.
  for (int y = 0; y < shape.pageHeight && !table.rows.empty(); ++y) {
    for (int x = 0; x < shape.pageWidth; ++x) {
      if (table.offsets[x + y * shape.pageWidth] != table.columns[x] + table.rows[y]) {
        table.columns.clear();
        table.rows.clear();
        break;
      }
    }
  }
  // The null pointers are set by the Tables constructor. pageOffsets is set there again, because
  // the highest blocks and the scatters live inside the Table object itself and have no lasting
  // address until it is in its array.
  table.layout = {psm,
                  shape.bits,
                  valueBits,
                  shape.pageWidth,
                  shape.pageHeight,
                  shape.blockWidth,
                  shape.blockHeight,
                  std::countr_zero(static_cast<unsigned>(shape.pageWidth)),
                  std::countr_zero(static_cast<unsigned>(shape.pageHeight)),
                  static_cast<std::uint32_t>(perBlock),
                  table.offsets.data(),
                  nullptr,
                  nullptr,
                  nullptr,
                  std::countr_zero(static_cast<unsigned>(perBlock) * 32)};
  const int columns = shape.pageWidth / shape.blockWidth, rows = shape.pageHeight / shape.blockHeight;
  for (int column0 = 0; column0 < columns; ++column0) {
    for (int column1 = column0; column1 < columns; ++column1) {
      for (int row0 = 0; row0 < rows; ++row0) {
        for (int row1 = row0; row1 < rows; ++row1) {
          // The bottom right block is not always the highest, hence the search: a whole PSMZ32
          // page has block 24 at its top left and 7 at its bottom right, yet reaches 31. Entries
          // whose first column or row exceeds the last stay zero.
          int highest = 0;
          for (int by = row0; by <= row1; ++by) {
            for (int bx = column0; bx <= column1; ++bx) {
              highest = std::max(highest, BlockNumber(shape, bx * shape.blockWidth, by * shape.blockHeight));
            }
          }
          table.highest[static_cast<std::size_t>(((column0 * columns + column1) * rows + row0) * rows + row1)] =
              static_cast<std::uint8_t>(highest);
        }
      }
    }
  }
  return table;
}

struct Tables {
  std::array<Table, 13> all;
  Tables()
      : all{MakeTable(PSMCT32, 32, {32, 64, 32, 8, 8, kBlocksCT32, 0, ColumnOffset32}),
            MakeTable(PSMCT24, 24, {32, 64, 32, 8, 8, kBlocksCT32, 0, ColumnOffset32}),
            MakeTable(PSMCT16, 16, {16, 64, 64, 16, 8, kBlocksCT16, 0, ColumnOffset16}),
            MakeTable(PSMCT16S, 16, {16, 64, 64, 16, 8, kBlocksCT16S, 0, ColumnOffset16}),
            MakeTable(PSMT8, 8, {8, 128, 64, 16, 16, kBlocksCT32, 0, ColumnOffset8}),
            MakeTable(PSMT4, 4, {4, 128, 128, 32, 16, kBlocksCT16, 0, ColumnOffset4}),
            MakeTable(PSMT8H, 8, {32, 64, 32, 8, 8, kBlocksCT32, 0, ColumnOffset32}),
            MakeTable(PSMT4HL, 4, {32, 64, 32, 8, 8, kBlocksCT32, 0, ColumnOffset32}),
            MakeTable(PSMT4HH, 4, {32, 64, 32, 8, 8, kBlocksCT32, 0, ColumnOffset32}),
            MakeTable(PSMZ32, 32, {32, 64, 32, 8, 8, kBlocksCT32, kDepthBlockFlip, ColumnOffset32}),
            MakeTable(PSMZ24, 24, {32, 64, 32, 8, 8, kBlocksCT32, kDepthBlockFlip, ColumnOffset32}),
            MakeTable(PSMZ16, 16, {16, 64, 64, 16, 8, kBlocksCT16, kDepthBlockFlip, ColumnOffset16}),
            MakeTable(PSMZ16S, 16, {16, 64, 64, 16, 8, kBlocksCT16S, kDepthBlockFlip, ColumnOffset16})} {
    // Runs when the array's elements are in place, so pointers into them stay good as long as this
    // object is not copied or moved.
    for (Table& table : all) {
      table.layout.pageOffsets = table.offsets.data();
      table.layout.highestBlocks = table.highest.data();
      if (!table.columns.empty()) {
        table.layout.columnOffsets = table.columns.data();
        table.layout.rowOffsets = table.rows.data();
        // A format can split and still have no scatter: the first PSMZ32 column offset is 24 × 64
        // = 1,536, and a scatter must map 0 to 0.
        table.columnScatter = gsFindBitScatter(table.columns.data(), table.layout.pageWidth, table.columnBits);
        table.rowScatter = gsFindBitScatter(table.rows.data(), table.layout.pageHeight, table.rowBits);
        if (table.columnScatter) table.layout.columnBits = &table.columnBits;
        if (table.rowScatter) table.layout.rowBits = &table.rowBits;
      }
    }
  }
};

// Lives as long as the process: the worker threads may still be drawing while statics are destroyed at exit.
const Tables& AllTables() {
  // The static is built once even when several threads ask first together. As the object never
  // moves, callers may keep layout pointers and compare them by address.
  static const Tables& tables = *new Tables;
  return tables;
}

const Table* FindTable(std::uint32_t psm) {
  for (const Table& table : AllTables().all) {
    if (table.layout.psm == psm) return &table;
  }
  return nullptr;
}

}  // namespace

bool gsFindBitScatter(const std::uint32_t* table, int size, GS_BitScatter& out) {
  out = GS_BitScatter{};
  // Clearing the lowest set bit leaves zero only for a power of two. On any failure out is left
  // with no runs.
  if (size <= 0 || (size & (size - 1)) != 0 || table[0] != 0) return false;
  GS_BitScatter found;
  int lastShift = -1;
  for (int k = 0; (1 << k) < size; ++k) {
    const std::uint32_t place = table[1 << k];
    if (!std::has_single_bit(place)) return false;
    // Apply shifts left only, so a bit that would move down is refused.
    const int shift = std::countr_zero(place) - k;
    if (shift < 0) return false;
    // Neighbouring index bits with equal shifts share a run. The PSMCT32 columns send bits 0 to 5
    // to 0, 2, 3, 6, 8 and 10, so bits 1 and 2 form one run with mask 6 and shift 1, five runs in
    // all.
    if (shift != lastShift) {
      if (found.runs == GS_BitScatter::kMaxRuns) return false;
      found.shift[found.runs++] = shift;
      lastShift = shift;
    }
    found.mask[found.runs - 1] |= 1u << k;
  }
  // The loop above looked at the powers of two alone; this proves that the other entries are the
  // OR of their bits' places.
  for (int x = 0; x < size; ++x) {
    if (table[x] != found.Apply(static_cast<std::uint32_t>(x))) return false;
  }
  for (int k = 0; k < found.runs; ++k) {
    std::fill(std::begin(found.maskLanes[k]), std::end(found.maskLanes[k]), found.mask[k]);
    std::fill(std::begin(found.shiftLanes[k]), std::end(found.shiftLanes[k]), static_cast<std::uint32_t>(found.shift[k]));
  }
  out = found;
  return true;
}

const GS_PsmLayout* gsLayout(std::uint32_t psm) {
  const Table* table = FindTable(psm);
  return table ? &table->layout : nullptr;
}

int gsBlockInPage(std::uint32_t psm, int x, int y) {
  const Table* table = FindTable(psm);
  return table ? BlockNumber(table->shape, x, y) : -1;
}

// Both corners are inclusive, must not be negative, and must be in order. The result is not
// wrapped at the end of memory, so a caller can compare it with the block count.
std::uint32_t gsLastBlock(const GS_PsmLayout& layout, std::uint32_t bp, std::uint32_t bw, int x0, int y0, int x1,
                          int y1) {
  // Rounds up to whole pages: with PSMT8's 128-pixel pages, a bw of 3 is 192 pixels and takes 2
  // pages.
  const std::uint32_t pagesPerRow = (bw * 64 + layout.pageWidth - 1) >> layout.pageWidthShift;
  const std::uint32_t page = (static_cast<std::uint32_t>(y1) >> layout.pageHeightShift) * pagesPerRow +
                             (static_cast<std::uint32_t>(x1) >> layout.pageWidthShift);
  // The last page holds the highest blocks; find the highest one the rectangle reaches inside it.
  const int left = std::max(x0, x1 & ~(layout.pageWidth - 1)) & (layout.pageWidth - 1);
  // If the rectangle began in an earlier page, its part of the last page starts at that page's
  // edge. Across, in PSMCT32, x from 10 to 70 gives left 0, while 10 to 20 gives left 10.
  const int top = std::max(y0, y1 & ~(layout.pageHeight - 1)) & (layout.pageHeight - 1);
  // Block sizes are powers of two and the places inside a page are not negative: shifts divide.
  const int bx = std::countr_zero(static_cast<unsigned>(layout.blockWidth));
  const int by = std::countr_zero(static_cast<unsigned>(layout.blockHeight));
  const int columns = layout.pageWidth >> bx, rows = layout.pageHeight >> by;
  const int column0 = left >> bx, column1 = (x1 & (layout.pageWidth - 1)) >> bx;
  const int row0 = top >> by, row1 = (y1 & (layout.pageHeight - 1)) >> by;
  return bp + page * 32 + layout.highestBlocks[((column0 * columns + column1) * rows + row0) * rows + row1];
}

namespace {

bool FindRuns(const GS_PsmLayout& layout) {
  const int width = layout.bits == 16 ? 16 : 8;
  const std::uint32_t* runs = layout.bits == 16 ? kRun16Offsets : kRun32Offsets;
  // Only words and half-words have a run table to compare with; other sizes answer false.
  if ((layout.bits != 16 && layout.bits != 32) || layout.pageWidth % width != 0) return false;
  for (int y = 0; y < layout.pageHeight; ++y) {
    const std::uint32_t* row = layout.pageOffsets + y * layout.pageWidth;
    for (int x = 0; x < layout.pageWidth; x += width) {
      for (int j = 0; j < width; ++j) {
        // Compares with the run's own first pixel, so where each run starts does not matter, only
        // its inner spacing.
        if (row[x + j] != row[x] + runs[j]) return false;
      }
    }
  }
  return true;
}

}  // namespace

bool gsKeepsRuns(const GS_PsmLayout& layout) {
  // Indexed by psm, whose largest value here is 0x3A, so 64 entries cover them; numbers without a
  // layout stay false.
  static const std::array<bool, 64> keeps = [] {
    std::array<bool, 64> found{};
    for (std::uint32_t psm = 0; psm < found.size(); ++psm) {
      const GS_PsmLayout* each = gsLayout(psm);
      found[psm] = each != nullptr && FindRuns(*each);
    }
    return found;
  }();
  // The stored answer serves only the shared layout itself. A layout built elsewhere may carry the
  // same psm with other offsets, so it is scanned on each call.
  return layout.psm < keeps.size() && gsLayout(layout.psm) == &layout ? keeps[layout.psm] : FindRuns(layout);
}

}  // namespace platform::gs
