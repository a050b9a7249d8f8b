// Image data queued for the drawing threads must land as the caller writing it at once leaves it: the cursor the
// caller moves without writing is the writer's, and a texture loaded over one that waiting primitives read reaches
// memory after them and before the primitives after it.
#include "platform/gs/GS_ImageUploads.h"

#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"
#include "tests/support/TS_SameWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace platform::gs;

std::string Describe(std::uint32_t psm, int w, int h, std::size_t chunk) {
  return "psm 0x" + std::to_string(psm) + ", " + std::to_string(w) + "x" + std::to_string(h) + ", chunk " +
         std::to_string(chunk);
}

// Every format, rectangles narrow and wide, data in chunks that end inside a pixel, on its last byte and past the
// rectangle's end: moving the cursor without writing gives the bytes used and the cursor (carried bits too) that
// writing gives, chunk after chunk.
TEST(GSImageUploads, AdvancingMovesTheCursorAsWritingDoes) {
  std::mt19937 random(11);
  std::vector<std::uint32_t> memory(kLocalMemoryWords);
  struct Shape {
    int w, h;
  };
  constexpr Shape kShapes[] = {{1, 1}, {3, 5}, {64, 2}, {17, 33}, {128, 16}};
  // Chunk sizes: 0 = random from 1 to 200 bytes each time.
  constexpr std::size_t kChunks[] = {1, 3, 5, 16, 0};
  for (std::uint32_t psm : {PSMCT32, PSMCT24, PSMCT16, PSMT8, PSMT4, PSMT4HH, PSMZ24}) {
    for (const Shape& shape : kShapes) {
      for (std::size_t chunk : kChunks) {
        SCOPED_TRACE(Describe(psm, shape.w, shape.h, chunk));
        const GS_ImageTarget target{gsLayout(psm), 64, 2, 5, 3, shape.w, shape.h};
        const std::size_t bytes = (static_cast<std::size_t>(shape.w) * shape.h * target.layout->valueBits + 7) / 8 + 40;
        std::vector<std::uint8_t> data(bytes);
        for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
        GS_ImageCursor written, advanced;
        std::size_t sent = 0;
        while (sent < bytes) {
          const std::size_t size = std::min(bytes - sent, chunk != 0 ? chunk : 1 + random() % 200);
          const std::size_t wrote = gsWriteImage(memory.data(), target, written, data.data() + sent, size);
          ASSERT_EQ(gsAdvanceImage(target, advanced, data.data() + sent, size), wrote) << "at byte " << sent;
          ASSERT_EQ(advanced, written) << "at byte " << sent << ": cursor (" << advanced.x << ", " << advanced.y
                                       << ") carrying " << advanced.pendingBits << " bits 0x" << std::hex
                                       << advanced.pending << ", not (" << written.x << ", " << written.y << ") "
                                       << std::dec << written.pendingBits << " bits 0x" << std::hex << written.pending;
          sent += size;
        }
        // The whole rectangle was written, and the data past it left.
        EXPECT_EQ(written.y, shape.h);
        EXPECT_EQ(written.x, 0);
      }
    }
  }
  // A cursor at the rectangle's end takes nothing more.
  GS_ImageCursor done{0, 4, 0, 0};
  const std::uint8_t more[8] = {};
  EXPECT_EQ(gsAdvanceImage({gsLayout(PSMCT32), 0, 1, 0, 0, 4, 4}, done, more, sizeof more), 0u);
  EXPECT_EQ(done, (GS_ImageCursor{0, 4, 0, 0}));
}

// Sends `data` to a w × h rectangle at (0, 0) of the buffer at `bp` in packets of random sizes: some small enough
// for the caller to write, most queued for the drawing threads.
void UploadInPackets(std::mt19937& random, std::uint32_t psm, std::uint32_t bp, std::uint32_t bw, int w, int h,
                     const std::vector<std::uint8_t>& data) {
  tsGsWrite({{BITBLTBUF, tsBitbltbuf(0, 0, 0, bp, bw, psm)}, {TRXPOS, 0}, {TRXREG, tsTrxreg(w, h)}, {TRXDIR, 0}});
  const std::size_t quadwords = (data.size() + 15) / 16;
  for (std::size_t sent = 0; sent < quadwords;) {
    const std::size_t count =
        std::min<std::size_t>(quadwords - sent, random() % 3 == 0 ? 1 + random() % 8 : 40 + random() % 400);
    std::vector<std::uint64_t> q(2 + 2 * count, 0);
    q[0] = tsGifTag(static_cast<std::uint32_t>(count), true, 2, 0);
    std::memcpy(&q[2], data.data() + sent * 16, std::min(count * 16, data.size() - sent * 16));
    Transfer(3, q.data(), static_cast<std::uint32_t>(1 + count));
    sent += count;
  }
}

// A 256 × 256 frame at block 0 and a 64 × 64 texture at block 1,024 (its CLUT at 1,152), the texture loaded again and
// again in a random format, each load followed by large textured triangles and sprites that read it (handed to the
// drawing threads), some with a CLUT loaded from data just sent. Returns the frame, texture and CLUT blocks.
std::vector<std::uint32_t> DrawOverReloadedTextures(std::uint32_t seed) {
  constexpr std::uint32_t kTexture = 1024, kClut = 1152, kWords = 1160 * 64;
  std::mt19937 random(seed);
  Reset();
  tsGsDrawingContext(256, 256);
  for (int load = 0; load < 24; ++load) {
    constexpr std::uint32_t kFormats[] = {PSMCT32, PSMCT16, PSMT8, PSMT4};
    const std::uint32_t psm = kFormats[random() % 4];
    const GS_PsmLayout& layout = *gsLayout(psm);
    std::vector<std::uint8_t> texels(64 * 64 * layout.valueBits / 8);
    for (auto& byte : texels) byte = static_cast<std::uint8_t>(random());
    UploadInPackets(random, psm, kTexture, 1, 64, 64, texels);
    const bool indexed = psm == PSMT8 || psm == PSMT4;
    if (indexed) {
      std::vector<std::uint8_t> clut(16 * 16 * 4);
      for (auto& byte : clut) byte = static_cast<std::uint8_t>(random());
      UploadInPackets(random, PSMCT32, kClut, 1, 16, 16, clut);
    }
    GS_TEX0 tex0{};
    tex0.TBP0 = kTexture;
    tex0.TBW = 1;
    tex0.PSM = psm;
    tex0.TW = 6;
    tex0.TH = 6;
    tex0.TCC = 1;
    tex0.CBP = kClut;
    tex0.CPSM = PSMCT32;
    tex0.CLD = indexed ? 1 : 0;
    tsGsWrite({{TEX0_1, gsValue(tex0)}, {TEX1_1, random() % 2 ? 0x60u : 0u}, {ALPHA_1, tsAlpha(0, 1, 0, 1)}});
    for (int primitive = 0; primitive < 3; ++primitive) {
      const bool sprite = random() % 3 == 0;
      tsGsWrite(
          {{PRIM, tsPrim(sprite ? kSprite : kTriangleStrip, kTsTme | kTsFst | kTsIip | (random() % 2 ? kTsAbe : 0))}});
      for (int vertex = 0; vertex < (sprite ? 2 : 4); ++vertex) {
        tsGsWrite({{RGBAQ, tsRgbaq(random() % 256, random() % 256, random() % 256, random() % 256)},
                   {UV, tsUv(random() % 1024, random() % 1024)},
                   {XYZ2, tsXyz(static_cast<int>(random() % 4096), static_cast<int>(random() % 4096), 0)}});
      }
    }
  }
  std::vector<std::uint32_t> memory(kWords);
  for (std::uint32_t w = 0; w < kWords; ++w) memory[w] = ReadLocalWord(w);
  return memory;
}

TEST(GSImageUploads, TexturesLoadedOverTexturesBeingDrawnDrawAsOneThreadDraws) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  const int threads = workers.Threads();
  if (threads < 2) GTEST_SKIP() << "no drawing helpers here";
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    workers.Limit(1);
    const std::vector<std::uint32_t> alone = DrawOverReloadedTextures(seed);
    workers.Limit(threads);
    if (!tsSameWords("seed " + std::to_string(seed), alone, DrawOverReloadedTextures(seed))) break;
  }
}

}  // namespace
