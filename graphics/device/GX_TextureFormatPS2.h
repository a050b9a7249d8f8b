// The GS's texture storage formats as the console textures use them: sizes of blocks and pages, the block
// numbering within a page, the count of 256-byte blocks an image occupies, and pixel layouts by GS format.
#pragma once
#include "graphics/device/GX_PixelFormat.h"

struct gxFormat {
  int psm;
  int storageBits;
  int depth;
  int blockWidth;
  int blockHeight;
  int pageWidth;
  int pageHeight;
  int blocksPerPageRow;
  int blocksPerPageColumn;
  // Block number by block column + block row × blocks per page row, and back.
  const int* arrangement;
  const int* reverseArrangement;
};

// GS storage modes the textures use.
enum : int {
  gxPSMCT32 = 0,
  gxPSMCT24 = 1,
  gxPSMCT16 = 2,
  gxPSMCT16S = 10,
  gxPSMT8 = 19,
  gxPSMT4 = 20,
};

extern const int gxBlockArray_CT32_CT24_T8[32];
extern const int gxBlockArray_CT16_T4[32];
extern const int gxBlockArrayReverse_CT32_CT24_T8[32];
extern const int gxBlockArrayReverse_CT16_T4[32];
extern const gxFormat format32;
extern const gxFormat format24;
extern const gxFormat format16;
extern const gxFormat format8;
extern const gxFormat format4;

// The description of a GS storage mode (PSMCT16S as PSMCT16), or null for one textures do not use.
const gxFormat* gxFormatFromPSM(int psm);
// Blocks from the first to the last pixel's block, whole pages once 24 or more. Sizes are positive.
int GetGSMemBlocks(const gxFormat* format, int width, int height);
// Quadwords an image transfer of width × height pixels carries: the rows' bits together, rounded up once
// (a row narrower than a quadword shares quadwords with the next).
long long gxImageTransferQuadwords(long long width, long long height, int bitsPerPixel);
// Formats 0, 19 and 20 the 32-bit layout, 1 the 24-bit and 2 the 16-bit; others leave the record as it is.
void ConvertPixelFormat(int psm, gxPixelFormat& pixelFormat);
