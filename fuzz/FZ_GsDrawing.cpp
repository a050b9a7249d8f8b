// Any bytes as drawing for the graphics synthesiser, from a context like the level's own (a 16-bit frame, a 24-bit
// depth buffer whose words' top bytes hold an indexed texture, its CLUT, a 32-bit texture): each byte picks a step,
// taking what it needs from the bytes after it: a write of one of the registers the drawing paths are chosen by
// (PRIM, TEX0 … SCISSOR; a TEX0 write may load the CLUT), a vertex (colour, texel coordinates and position, a kick), a
// primitive kind, an image transfer (an upload, a read-back or a copy, which the drawing before it may still be busy
// with), or drawing what waits and going on with the pixel paths of another instruction set (the baseline or the
// widest). Degenerate, huge and NaN coordinates, textures past the end of memory and scissors outside the frame
// draw nothing or clip; a state the GS cannot draw with ends in the fatal path.
#include "fuzz/support/FZ_Harness.h"
#include "platform/gs/GS_Rasteriser.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_SimdLevel.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"

#include <cstring>

namespace {

using namespace platform::gs;

// The registers a step may write.
constexpr std::uint32_t kFzGsRegisters[] = {PRIM,     RGBAQ,   ST,     UV,       XYZ2,     XYZF2,   TEX0_1,
                                            TEX1_1,   CLAMP_1, TEST_1, ALPHA_1,  FRAME_1,  ZBUF_1,  SCISSOR_1,
                                            FBA_1,    PABE,    COLCLAMP, TEXA,   FOGCOL,   SCANMSK, XYOFFSET_1,
                                            FOG,      PRMODE,  PRMODECONT, MIPTBP1_1, DTHE};

// The bytes of a run, read from the front; past the end they read as zero.
struct FzGsBytes {
  const std::uint8_t* data;
  std::size_t size, at = 0;
  bool Left() const { return at < size; }
  std::uint64_t Take(int count) {
    std::uint64_t value = 0;
    for (int k = 0; k < count; ++k) value |= static_cast<std::uint64_t>(at < size ? data[at++] : 0) << (8 * k);
    return value;
  }
};

// An image transfer while the primitives before it may still wait or be drawing: an upload of a few pixels from the
// bytes after it (`direction` 0), a read-back (1) or a copy inside local memory (2), of up to 16 x 16 pixels in one
// of the formats at a place the next eight bytes give.
void Transfer(FzGsBytes& bytes, int direction) {
  constexpr std::uint32_t kPsms[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8, PSMT4, PSMT8H, PSMZ32, PSMZ16};
  const std::uint64_t where = bytes.Take(8);
  const std::uint32_t psm = kPsms[(where & 0xF) % (sizeof kPsms / sizeof kPsms[0])];
  const std::uint32_t bp = static_cast<std::uint32_t>((where >> 4) & 0x3FFF) % 12000;
  const std::uint32_t bw = 1 + static_cast<std::uint32_t>((where >> 18) & 7);
  const int x = static_cast<int>((where >> 21) & 0xFF), y = static_cast<int>((where >> 29) & 0xFF);
  const int w = 1 + static_cast<int>((where >> 37) & 0xF), h = 1 + static_cast<int>((where >> 41) & 0xF);
  if (direction == 0) {
    std::uint8_t pixels[16 * 16 * 4];
    const std::size_t count = (static_cast<std::size_t>(w * h) * gsLayout(psm)->valueBits + 7) / 8;
    for (std::size_t k = 0; k < count; ++k) pixels[k] = static_cast<std::uint8_t>(bytes.Take(1));
    tsGsUpload(psm, bp, bw, x, y, w, h, pixels, count);
  } else if (direction == 1) {
    tsGsDownload(psm, bp, bw, x, y, w, h);
  } else {
    // To a place as far on again as the next two bytes say.
    const std::uint32_t to = (bp + static_cast<std::uint32_t>(bytes.Take(2))) % 12000;
    tsGsWrite({{BITBLTBUF, tsBitbltbuf(bp, bw, psm, to, bw, psm)},
               {TRXPOS, tsTrxpos(x, y, y, x)},
               {TRXREG, tsTrxreg(w, h)},
               {TRXDIR, 2}});
  }
}

void fzGsDrawing_Run(const std::uint8_t* data, std::size_t size) {
  // The frame at block 0 (640 × 448, PSMCT16S), 24-bit depth at 4,608 with 8-bit indices in its words' top bytes,
  // a CLUT at 9,280 and a 32-bit texture at 9,216.
  constexpr std::uint64_t kZbp = 4608, kClut = 9280;
  tsGsWrite({{FRAME_1, 10ull << 16 | std::uint64_t{PSMCT16S} << 24},
             {ZBUF_1, kZbp / 32 | std::uint64_t{PSMZ24 & 0xF} << 24},
             {XYOFFSET_1, 0},
             {SCISSOR_1, 639ull << 16 | 447ull << 48},
             {TEST_1, 1 | 6 << 1 | 0x10 << 4 | 1ull << 16 | 2ull << 17},
             {ALPHA_1, tsAlpha(0, 1, 0, 1)},
             {TEX0_1, kZbp | 10ull << 14 | std::uint64_t{PSMT8H} << 20 | 10ull << 26 | 9ull << 30 | 1ull << 34 |
                          kClut << 37 | 1ull << 61},
             {PRMODECONT, 1},
             {PRIM, tsPrim(kTriangleStrip, kTsIip | kTsTme | kTsAbe | kTsFst)}});
  FzGsBytes bytes{data, size};
  // Without input, a strip over the frame draws through the context above.
  if (!bytes.Left()) {
    for (int k = 0; k < 4; ++k) {
      tsGsWrite({{RGBAQ, tsRgbaq(0x40 * k, 0x80, 0xC0, 0x80)},
                 {UV, tsUv(k * 2000, k * 1000)},
                 {XYZ2, tsXyz((k & 1) * 640 * 16, (k >> 1) * 448 * 16, 0x1000u * k)}});
    }
  }
  while (bytes.Left()) {
    const std::uint8_t step = static_cast<std::uint8_t>(bytes.Take(1));
    switch (step % 8) {
      case 0: {
        const std::uint32_t reg =
            kFzGsRegisters[bytes.Take(1) % (sizeof kFzGsRegisters / sizeof kFzGsRegisters[0])];
        tsGsWrite({{reg, bytes.Take(8)}});
        break;
      }
      case 1:
        tsGsWrite({{PRIM, bytes.Take(2) & 0x7FF}});
        break;
      case 2:
        gsFlushDrawing();
        GS_SimdLevel::Use((step & 0x80) != 0 ? GS_Simd::kBaseline : GS_SimdLevel::Widest());
        break;
      case 4:
        Transfer(bytes, (step >> 3) % 3);
        break;
      default: {
        // A vertex: colour, texel coordinates, and a position near the frame (or anywhere, one time in four).
        const std::uint64_t colour = bytes.Take(4), texel = bytes.Take(4), position = bytes.Take(6);
        const bool anywhere = (step & 0x18) == 0x18;
        const int x = anywhere ? static_cast<int>(position & 0xFFFF) : static_cast<int>(position % (800 * 16)) - 80 * 16;
        const int y = anywhere ? static_cast<int>((position >> 16) & 0xFFFF)
                               : static_cast<int>((position >> 16) % (600 * 16)) - 76 * 16;
        tsGsWrite({{RGBAQ, colour | 0x3F800000ull << 32},
                   {UV, texel & 0x3FFF3FFF},
                   {ST, texel * 0x9E3779B97F4A7C15ull},
                   {XYZ2, tsXyz(x, y, static_cast<std::uint32_t>(position >> 32) << 16)}});
        break;
      }
    }
  }
  gsFlushDrawing();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::gs::Reset();
  platform::gs::GS_SimdLevel::Use(platform::gs::GS_SimdLevel::Widest());
  fzRunSurvivingFatalErrors(fzGsDrawing_Run, data, size);
  return 0;
}
