/*
 * Describes the GS storage formats and computes from them how much memory and transfer an image
 * needs. gxFormatFromPSM picks a static description, whose page size, block size and block order
 * GetGSMemBlocks uses to find the last block an image touches. The transfer size and the pixel
 * layouts do not depend on these descriptions.
 */
#include "graphics/device/GX_TextureFormatPS2.h"

// Blocks are not numbered row by row: the third block of the top row, index 2, is number 4, and
// the reverse table maps 4 back to 2. Each pair of tables must stay mutually inverse.
const int gxBlockArray_CT32_CT24_T8[32] = {0, 1, 4,  5,  16, 17, 20, 21, 2,  3,  6,  7,  18, 19, 22, 23,
                                           8, 9, 12, 13, 24, 25, 28, 29, 10, 11, 14, 15, 26, 27, 30, 31};
const int gxBlockArray_CT16_T4[32] = {0,  2,  8,  10, 1,  3,  9,  11, 4,  6,  12, 14, 5,  7,  13, 15,
                                      16, 18, 24, 26, 17, 19, 25, 27, 20, 22, 28, 30, 21, 23, 29, 31};
const int gxBlockArrayReverse_CT32_CT24_T8[32] = {0, 1, 8,  9,  2, 3, 10, 11, 16, 17, 24, 25, 18, 19, 26, 27,
                                                  4, 5, 12, 13, 6, 7, 14, 15, 20, 21, 28, 29, 22, 23, 30, 31};
const int gxBlockArrayReverse_CT16_T4[32] = {0,  4,  1,  5,  8,  12, 9,  13, 2,  6,  3,  7,  10, 14, 11, 15,
                                             16, 20, 17, 21, 24, 28, 25, 29, 18, 22, 19, 23, 26, 30, 27, 31};

const gxFormat format32 = {
    gxPSMCT32, 32, 32, 8, 8, 64, 32, 8, 4, gxBlockArray_CT32_CT24_T8, gxBlockArrayReverse_CT32_CT24_T8};
// 24-bit pixels still occupy 32 bits of storage, so the geometry equals that of format32.
const gxFormat format24 = {
    gxPSMCT24, 32, 24, 8, 8, 64, 32, 8, 4, gxBlockArray_CT32_CT24_T8, gxBlockArrayReverse_CT32_CT24_T8};
const gxFormat format16 = {gxPSMCT16, 16, 16, 16, 8, 64, 64, 4, 8, gxBlockArray_CT16_T4, gxBlockArrayReverse_CT16_T4};
const gxFormat format8 = {
    gxPSMT8, 8, 8, 16, 16, 128, 64, 8, 4, gxBlockArray_CT32_CT24_T8, gxBlockArrayReverse_CT32_CT24_T8};
const gxFormat format4 = {gxPSMT4, 4, 4, 32, 16, 128, 128, 4, 8, gxBlockArray_CT16_T4, gxBlockArrayReverse_CT16_T4};

namespace {

constexpr int kBlocksPerPage = 32;
// From this many blocks on an image takes whole pages.
constexpr int kWholePagesFrom = 24;

// Each pair gives a channel's first bit and its bit count; {0, 0} marks the missing alpha.
constexpr gxPixelFormat kLayout32 = {{0, 8}, {8, 8}, {16, 8}, {24, 8}};
constexpr gxPixelFormat kLayout24 = {{0, 8}, {8, 8}, {16, 8}, {0, 0}};
constexpr gxPixelFormat kLayout16 = {{0, 5}, {5, 5}, {10, 5}, {15, 1}};

}  // namespace

// The null for other modes must be caught before GetGSMemBlocks, which reads the description
// unchecked.
const gxFormat* gxFormatFromPSM(int psm) {
  switch (psm) {
    case gxPSMCT32:
      return &format32;
    case gxPSMCT24:
      return &format24;
    case gxPSMCT16:
    case gxPSMCT16S:
      return &format16;
    case gxPSMT8:
      return &format8;
    case gxPSMT4:
      return &format4;
    default:
      return nullptr;
  }
}

// All pages but the last count as 32 blocks; the last counts up to the block holding the bottom
// right pixel. A 32-bit image of 32 x 32 has bx 3 and by 3, index 27, block 15, so 16 blocks. One
// of 64 x 16 ends in block 23, and its 24 blocks round up to 32.
int GetGSMemBlocks(const gxFormat* format, int width, int height) {
  const int pagesX = (width + format->pageWidth - 1) / format->pageWidth;
  const int pagesY = (height + format->pageHeight - 1) / format->pageHeight;
  const int bx = (width - 1 - (pagesX - 1) * format->pageWidth) / format->blockWidth;
  const int by = (height - 1 - (pagesY - 1) * format->pageHeight) / format->blockHeight;
  int blocks = (pagesX * pagesY - 1) * kBlocksPerPage + format->arrangement[bx + by * format->blocksPerPageRow] + 1;
  if (blocks >= kWholePagesFrom && blocks % kBlocksPerPage != 0) {
    blocks += kBlocksPerPage - blocks % kBlocksPerPage;
  }
  return blocks;
}

long long gxImageTransferQuadwords(long long width, long long height, int bitsPerPixel) {
  // For 10 x 10 pixels of 4 bits, (400 + 127) / 128 gives 4 quadwords; rounding each 40-bit row by
  // itself would give 10.
  return (width * height * bitsPerPixel + 127) / 128;
}

void ConvertPixelFormat(int psm, gxPixelFormat& pixelFormat) {
  switch (psm) {
    case gxPSMCT32:
    case gxPSMT8:
    case gxPSMT4:
      pixelFormat = kLayout32;
      break;
    case gxPSMCT24:
      pixelFormat = kLayout24;
      break;
    case gxPSMCT16:
      pixelFormat = kLayout16;
      break;
    default:
      break;
  }
}
