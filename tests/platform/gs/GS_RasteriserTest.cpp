#include "platform/gs/GS_Rasteriser.h"

#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gs;

std::uint32_t FramePixel(int x, int y) {
  return ReadLocalPixel(PSMCT32, 0, 1, x, y);
}

// Pixels of the 64 × 64 frame whose colour is not 0.
int CoveredPixels() {
  int count = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) count += FramePixel(x, y) != 0;
  }
  return count;
}

// Additive blending: Cs × FIX 128 / 128 + Cd, so a pixel drawn twice shows twice the colour.
void AdditiveBlending() {
  tsGsWrite({{ALPHA_1, 0x2u << 2 | 0x2u << 4 | 0x1u << 6 | 0x80ull << 32}});
}

class GSRasteriser : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    tsGsDrawingContext();
  }
};

TEST_F(GSRasteriser, SpriteCoversCentresFromTheTopLeftUpToTheBottomRight) {
  tsGsWrite(
      {{PRIM, tsPrim(kSprite)}, {RGBAQ, tsRgbaq(10, 20, 30, 40)}, {XYZ2, tsXyz(0, 0, 0)}, {XYZ2, tsXyz(256, 256, 0)}});
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 18; ++x) {
      EXPECT_EQ(FramePixel(x, y), (x < 16 && y < 16) ? 0x281E140Au : 0u) << x << "," << y;
    }
  }
}

TEST_F(GSRasteriser, TrianglesSharingAnEdgeDoubleNoPixel) {
  AdditiveBlending();
  tsGsWrite({{PRIM, tsPrim(kTriangle, kTsAbe)},
             {RGBAQ, tsRgbaq(1, 0, 0, 0x80)},
             // A square 3.5..20.25 split along its diagonal, drawn as two triangles in opposite windings.
             {XYZ2, tsXyz(56, 56, 0)},
             {XYZ2, tsXyz(324, 56, 0)},
             {XYZ2, tsXyz(324, 324, 0)},
             {XYZ2, tsXyz(56, 56, 0)},
             {XYZ2, tsXyz(56, 324, 0)},
             {XYZ2, tsXyz(324, 324, 0)}});
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool inside = x >= 4 && x <= 20 && y >= 4 && y <= 20;
      EXPECT_EQ(FramePixel(x, y) & 0xFF, inside ? 1u : 0u) << x << "," << y;
    }
  }
}

TEST_F(GSRasteriser, TriangleStripAndFanCoverLikeTheirTriangles) {
  AdditiveBlending();
  // A strip of two triangles covering (0,0)-(8,8), and a fan of two covering (16,0)-(24,8).
  tsGsWrite({{PRIM, tsPrim(kTriangleStrip, kTsAbe)},
             {RGBAQ, tsRgbaq(1, 0, 0, 0x80)},
             {XYZ2, tsXyz(0, 0, 0)},
             {XYZ2, tsXyz(128, 0, 0)},
             {XYZ2, tsXyz(0, 128, 0)},
             {XYZ2, tsXyz(128, 128, 0)},
             {PRIM, tsPrim(kTriangleFan, kTsAbe)},
             {XYZ2, tsXyz(256, 0, 0)},
             {XYZ2, tsXyz(384, 0, 0)},
             {XYZ2, tsXyz(384, 128, 0)},
             {XYZ2, tsXyz(256, 128, 0)}});
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 26; ++x) {
      const bool inside = y < 8 && (x < 8 || (x >= 16 && x < 24));
      EXPECT_EQ(FramePixel(x, y) & 0xFF, inside ? 1u : 0u) << x << "," << y;
    }
  }
}

TEST_F(GSRasteriser, WithDrawingOffAStripStillTakesItsVertices) {
  // The first triangle of the strip is dropped; the second, drawn after drawing is back on, still starts
  // from the vertices kicked while it was off.
  UseDrawing(false);
  tsGsWrite({{PRIM, tsPrim(kTriangleStrip)},
             {RGBAQ, tsRgbaq(1, 0, 0, 0x80)},
             {XYZ2, tsXyz(0, 0, 0)},
             {XYZ2, tsXyz(128, 0, 0)},
             {XYZ2, tsXyz(0, 128, 0)}});
  UseDrawing(true);
  EXPECT_EQ(CoveredPixels(), 0);
  tsGsWrite({{XYZ2, tsXyz(128, 128, 0)}});
  EXPECT_EQ(FramePixel(7, 7), 0x80000001u);
  EXPECT_EQ(FramePixel(0, 0), 0u);
  EXPECT_EQ(CoveredPixels(), 28);  // the square less the first triangle, diagonal included
}

TEST_F(GSRasteriser, LineStripDrawsEachJointOnce) {
  AdditiveBlending();
  // (2,2) → (10,2) → (10,8) → (4,5): the joints (10,2) and (10,8) once each, the last vertex not at all.
  tsGsWrite({{PRIM, tsPrim(kLineStrip, kTsAbe)},
             {RGBAQ, tsRgbaq(1, 0, 0, 0x80)},
             {XYZ2, tsXyz(32, 32, 0)},
             {XYZ2, tsXyz(160, 32, 0)},
             {XYZ2, tsXyz(160, 128, 0)},
             {XYZ2, tsXyz(64, 80, 0)}});
  for (int x = 2; x <= 9; ++x) EXPECT_EQ(FramePixel(x, 2) & 0xFF, 1u) << x;
  for (int y = 2; y <= 7; ++y) EXPECT_EQ(FramePixel(10, y) & 0xFF, 1u) << y;
  // The last segment steps x from 10 down to 5, y by a half: 8, 7.5, 7, 6.5, 6, 5.5, each in the pixel whose
  // square holds it (a half goes down).
  const int expectedY[] = {8, 8, 7, 7, 6, 6};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(FramePixel(10 - i, expectedY[i]) & 0xFF, 1u) << 10 - i;
  EXPECT_EQ(FramePixel(4, 5), 0u);
  EXPECT_EQ(CoveredPixels(), 8 + 6 + 6);
}

TEST_F(GSRasteriser, PointCoversThePixelWhoseSquareHoldsIt) {
  tsGsWrite({{PRIM, tsPrim(kPoint)},
             {RGBAQ, tsRgbaq(1, 2, 3, 4)},
             {XYZ2, tsXyz(5 * 16 + 8, 7 * 16 + 7, 0)}});  // (5.5, 7.4375): the square of pixel (6, 7)
  EXPECT_EQ(FramePixel(6, 7), 0x04030201u);
  EXPECT_EQ(CoveredPixels(), 1);
}

TEST_F(GSRasteriser, GouraudInterpolatesAndFlatTakesTheLastVertex) {
  // Horizontal ramp: red 0 at x = 0 to 64 at x = 16, over a right triangle.
  auto draw = [](std::uint32_t flags) {
    tsGsWrite({{PRIM, tsPrim(kTriangle, flags)},
               {RGBAQ, tsRgbaq(0, 100, 0, 0x80)},
               {XYZ2, tsXyz(0, 0, 0)},
               {RGBAQ, tsRgbaq(64, 100, 0, 0x80)},
               {XYZ2, tsXyz(256, 0, 0)},
               {RGBAQ, tsRgbaq(0, 100, 200, 0x80)},
               {XYZ2, tsXyz(0, 256, 0)}});
  };
  draw(kTsIip);
  EXPECT_EQ(FramePixel(0, 0), 0x80006400u);
  EXPECT_EQ(FramePixel(4, 0), 0x80006410u);  // red 64 × 4/16
  EXPECT_EQ(FramePixel(2, 4), 0x80326408u);  // red 8, blue 200 × 4/16
  draw(0);
  EXPECT_EQ(FramePixel(4, 0), 0x80C86400u);  // the third vertex's colour everywhere
}

TEST_F(GSRasteriser, XyOffsetScissorMaskAndScanMask) {
  tsGsWrite({{XYOFFSET_1, 100 * 16 | static_cast<std::uint64_t>(200 * 16) << 32},
             {SCISSOR_1, 2 | 13ull << 16 | 1ull << 32 | 60ull << 48},
             {FRAME_1, 1ull << 16 | 0xFF000000ull << 32},  // alpha not written
             {SCANMSK, 2},                                 // even rows skipped
             {PRIM, tsPrim(kSprite)},
             {RGBAQ, tsRgbaq(9, 9, 9, 9)},
             {XYZ2, tsXyz(100 * 16, 200 * 16, 0)},
             {XYZ2, tsXyz(116 * 16, 204 * 16, 0)}});
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool drawn = x >= 2 && x <= 13 && y >= 1 && y < 4 && (y & 1);
      EXPECT_EQ(FramePixel(x, y), drawn ? 0x00090909u : 0u) << x << "," << y;
    }
  }
}

TEST_F(GSRasteriser, PrmodeSuppliesAttributesWhenPrmodecontIsClear) {
  AdditiveBlending();
  tsGsWrite({{PRMODECONT, 0},
             {PRMODE, kTsAbe},
             {PRIM, tsPrim(kSprite)},
             {RGBAQ, tsRgbaq(5, 0, 0, 0x80)},
             {XYZ2, tsXyz(0, 0, 0)},
             {XYZ2, tsXyz(16, 16, 0)},
             {XYZ2, tsXyz(0, 0, 0)},
             {XYZ2, tsXyz(16, 16, 0)}});
  EXPECT_EQ(FramePixel(0, 0) & 0xFF, 10u);  // blended twice: PRMODE.ABE, not PRIM's
}

TEST_F(GSRasteriser, AlphaTestAndItsFailModes) {
  struct Case {
    std::uint64_t test;  // ATE 1, ATST, AREF, AFAIL
    std::uint32_t expected;
  } cases[] = {
      {1 | 5 << 1 | 0x40 << 4 | 0ull << 12, 0x11111111},  // GEQUAL 0x40: alpha 0x30 fails, kept
      {1 | 2 << 1 | 0x40 << 4 | 0ull << 12, 0x30020202},  // LESS 0x40: passes
      {1 | 5 << 1 | 0x40 << 4 | 1ull << 12, 0x30020202},  // fails, FB_ONLY writes the frame
      {1 | 5 << 1 | 0x40 << 4 | 2ull << 12, 0x11111111},  // fails, ZB_ONLY leaves the frame
      {1 | 5 << 1 | 0x40 << 4 | 3ull << 12, 0x11020202},  // fails, RGB_ONLY keeps the alpha
      {1 | 0 << 1, 0x11111111},                           // NEVER
  };
  for (const Case& c : cases) {
    WriteLocalPixel(PSMCT32, 0, 1, 3, 3, 0x11111111);
    tsGsWrite({{TEST_1, c.test | 1ull << 16 | 1ull << 17},
               {PRIM, tsPrim(kPoint)},
               {RGBAQ, tsRgbaq(2, 2, 2, 0x30)},
               {XYZ2, tsXyz(48, 48, 0)}});
    EXPECT_EQ(FramePixel(3, 3), c.expected) << std::hex << c.test;
  }
}

TEST_F(GSRasteriser, DepthTestInEveryFormat) {
  struct Case {
    std::uint32_t zpsm;  // ZBUF.PSM
    std::uint32_t stored, incoming;
    int ztst;
    bool passes;
    std::uint32_t written;  // depth after the pixel, read back raw
  } cases[] = {
      {0x0, 0x80000000u, 0x80000000u, 2, true, 0x80000000u},   // Z32 GEQUAL equal
      {0x0, 0x80000000u, 0x80000000u, 3, false, 0x80000000u},  // Z32 GREATER equal
      {0x0, 0x80000001u, 0x80000000u, 2, false, 0x80000001u},
      {0x1, 0x00FFFFF0u, 0x12FFFFFFu, 2, true, 0x00FFFFFFu},  // Z24 clamps to 0xFFFFFF
      {0x2, 0x1234u, 0x1233u, 2, false, 0x1234u},
      {0x2, 0x1234u, 0x00012345u, 3, true, 0xFFFFu},  // Z16 clamps to 0xFFFF
      {0xA, 0x0100u, 0x0101u, 3, true, 0x0101u},
      {0xA, 0x0100u, 0x0101u, 0, false, 0x0100u},  // NEVER
  };
  for (const Case& c : cases) {
    const std::uint32_t zpsm = c.zpsm | 0x30;
    WriteLocalPixel(zpsm, 64, 1, 5, 6, c.stored);
    WriteLocalPixel(PSMCT32, 0, 1, 5, 6, 0);
    tsGsWrite({{ZBUF_1, 2 | static_cast<std::uint64_t>(c.zpsm) << 24},
               {TEST_1, 1ull << 16 | static_cast<std::uint64_t>(c.ztst) << 17},
               {PRIM, tsPrim(kPoint)},
               {RGBAQ, tsRgbaq(7, 7, 7, 7)},
               {XYZ2, tsXyz(80, 96, c.incoming)}});
    EXPECT_EQ(FramePixel(5, 6), c.passes ? 0x07070707u : 0u) << "zpsm " << zpsm << " ztst " << c.ztst;
    EXPECT_EQ(ReadLocalPixel(zpsm, 64, 1, 5, 6), c.written) << "zpsm " << zpsm << " ztst " << c.ztst;
  }
}

TEST_F(GSRasteriser, DepthIsInterpolatedAcrossATriangle) {
  tsGsWrite({{ZBUF_1, 2},
             {TEST_1, 1ull << 16 | 1ull << 17},
             {PRIM, tsPrim(kTriangle)},
             {RGBAQ, tsRgbaq(1, 1, 1, 1)},
             {XYZ2, tsXyz(0, 0, 1000)},
             {XYZ2, tsXyz(256, 0, 2600)},
             {XYZ2, tsXyz(0, 256, 1000)}});
  EXPECT_EQ(ReadLocalPixel(PSMZ32, 64, 1, 0, 0), 1000u);
  EXPECT_EQ(ReadLocalPixel(PSMZ32, 64, 1, 5, 3), 1500u);  // 1000 + 1600 × 5/16
}

TEST_F(GSRasteriser, FogBlendsTowardsFogColour) {
  tsGsWrite({{FOGCOL, 0xFF | 0x00 << 8 | 0x40 << 16},
             {PRIM, tsPrim(kPoint, kTsFge)},
             {RGBAQ, tsRgbaq(0, 200, 100, 0x80)},
             {FOG, 64ull << 56},
             {XYZ2, tsXyz(16, 16, 0)}});
  // (F × C + (255 − F) × FOGCOL) / 256 with F 64.
  EXPECT_EQ(FramePixel(1, 1),
            0x80000000u | ((64 * 100 + 191 * 0x40) >> 8) << 16 | ((64 * 200) >> 8) << 8 | ((191 * 255) >> 8));
}

TEST_F(GSRasteriser, FrameBufferAlphaAndSixteenBitFrames) {
  tsGsDrawingContext(64, 64, PSMCT16);
  tsGsWrite({{FBA_1, 1}, {PRIM, tsPrim(kPoint)}, {RGBAQ, tsRgbaq(0xF8, 0x08, 0x80, 0)}, {XYZ2, tsXyz(32, 32, 0)}});
  EXPECT_EQ(ReadLocalPixel(PSMCT16, 0, 1, 2, 2), 0x8000u | 0x1F | 1 << 5 | 0x10 << 10);
}

class GSTexturing : public GSRasteriser {
 protected:
  // A 4 × 4 PSMCT32 texture at block 64 whose texel (x, y) is red 16x + 10, green 16y + 10.
  void SetUp() override {
    GSRasteriser::SetUp();
    std::uint32_t texels[16];
    for (int i = 0; i < 16; ++i)
      texels[i] = static_cast<std::uint32_t>(((i % 4) * 16 + 10) | ((i / 4) * 16 + 10) << 8) | 0x80000000u;
    tsGsUpload(PSMCT32, 64, 1, 0, 0, 4, 4, texels, sizeof texels);
  }
  void Bind(std::uint64_t tex1 = 0, std::uint64_t clamp = 1 | 1 << 2) {
    // TBP0 64, TBW 1, PSMCT32, 4 × 4, TCC 1, decal.
    tsGsWrite({{TEX0_1, 64 | 1ull << 14 | 2ull << 26 | 2ull << 30 | 1ull << 34 | 1ull << 35},
               {TEX1_1, tex1},
               {CLAMP_1, clamp}});
  }
};

TEST_F(GSTexturing, UvSpriteCopiesTexels) {
  Bind();
  tsGsWrite({{PRIM, tsPrim(kSprite, kTsTme | kTsFst)},
             {RGBAQ, tsRgbaq(0x80, 0x80, 0x80, 0x80)},
             {UV, tsUv(0, 0)},
             {XYZ2, tsXyz(0, 0, 0)},
             {UV, tsUv(64, 64)},
             {XYZ2, tsXyz(128, 128, 0)}});
  // Eight pixels over four texels: two per texel.
  EXPECT_EQ(FramePixel(0, 0), 0x80000A0Au);
  EXPECT_EQ(FramePixel(3, 0), 0x80000A1Au);
  EXPECT_EQ(FramePixel(7, 5), 0x80002A3Au);
}

TEST_F(GSTexturing, StTriangleDividesByQ) {
  Bind();
  // S, T and Q all scaled by 2: the same texels as S/Q, T/Q.
  tsGsWrite({{PRIM, tsPrim(kSprite, kTsTme)},
             {ST, tsSt(0, 0)},
             {RGBAQ, tsRgbaq(0x80, 0x80, 0x80, 0x80, 2.0f)},
             {XYZ2, tsXyz(0, 0, 0)},
             {ST, tsSt(2, 2)},
             {XYZ2, tsXyz(64, 64, 0)}});
  EXPECT_EQ(FramePixel(0, 0), 0x80000A0Au);
  EXPECT_EQ(FramePixel(3, 3), 0x80003A3Au);
}

TEST_F(GSTexturing, BilinearWeighsFourTexels) {
  struct Case {
    int u, v;  // 1/16 texel
    std::uint32_t expected;
  } cases[] = {
      // (1.25, 0.75): between texels x 0-1 (¾ of 1) and y 0 (¼) / 1 (¾): red 10 + 16 × 0.75, green 10 + 16 × 0.25.
      {20, 12, 0x80000E16u},
      // (1.5, 2.5): the centre of texel (1, 2), alone.
      {24, 40, 0x80002A1Au},
      // (1.5, 0.75): on a centre across, still between two rows down.
      {24, 12, 0x80000E1Au},
  };
  Bind(1 << 5);  // MMAG linear
  for (const Case& c : cases) {
    tsGsWrite({{PRIM, tsPrim(kPoint, kTsTme | kTsFst)},
               {RGBAQ, tsRgbaq(0x80, 0x80, 0x80, 0x80)},
               {UV, tsUv(c.u, c.v)},
               {XYZ2, tsXyz(0, 0, 0)}});
    EXPECT_EQ(FramePixel(0, 0), c.expected) << c.u << "," << c.v;
  }
}

TEST_F(GSTexturing, ClampAndRepeatModes) {
  struct Case {
    std::uint64_t clamp;
    int u;  // texel column asked for
    int column;
  } cases[] = {{0, 5, 1},                     // repeat
               {1, 5, 3},                     // clamp
               {2 | 1 << 4 | 2 << 14, 5, 2},  // region clamp 1..2
               {3 | 1 << 4 | 2 << 14, 5, 3},  // region repeat: (5 & 1) | 2
               {1, -3, 0}};
  for (const Case& c : cases) {
    Bind(0, c.clamp);
    tsGsWrite({{PRIM, tsPrim(kPoint, kTsTme | kTsFst)},
               {RGBAQ, tsRgbaq(0x80, 0x80, 0x80, 0x80)},
               {UV, tsUv((c.u * 16 + 8) & 0x3FFF, 8)},
               {XYZ2, tsXyz(0, 0, 0)}});
    if (c.u < 0) {
      EXPECT_EQ(FramePixel(0, 0) & 0xFF, 10u + 16 * 3) << "negative U wraps as a 14-bit coordinate";
    } else {
      EXPECT_EQ(FramePixel(0, 0) & 0xFF, 10u + 16 * c.column) << c.clamp;
    }
  }
}

TEST_F(GSTexturing, MipLevelFollowsQ) {
  // Level 1 (2 × 2) at block 80, all texels 0x55.
  const std::uint32_t level1[4] = {0x80000055, 0x80000055, 0x80000055, 0x80000055};
  tsGsUpload(PSMCT32, 80, 1, 0, 0, 2, 2, level1, sizeof level1);
  tsGsWrite({{MIPTBP1_1, 80 | 1ull << 14}});
  Bind(1 << 2 | 2 << 6);  // MXL 1, MMIN NEAREST_MIPMAP_NEAREST
  auto sample = [](float q) {
    tsGsWrite({{PRIM, tsPrim(kPoint, kTsTme)},
               {ST, tsSt(0.1f * q, 0.1f * q)},
               {RGBAQ, tsRgbaq(0x80, 0x80, 0x80, 0x80, q)},
               {XYZ2, tsXyz(0, 0, 0)}});
    return FramePixel(0, 0) & 0xFF;
  };
  EXPECT_EQ(sample(1.0f), 10u);     // LOD 0: level 0
  EXPECT_EQ(sample(0.25f), 0x55u);  // LOD 2, held at MXL 1
}

TEST_F(GSTexturing, EightBitTextureReadsTheCsm1Palette) {
  // Palette: a 16 × 16 PSMCT32 image at block 96 whose pixel n holds n; index i is at position i with bits 3
  // and 4 exchanged, so index 8 reads pixel 16 and index 16 pixel 8.
  std::uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<std::uint32_t>(i) | 0x80000000u;
  tsGsUpload(PSMCT32, 96, 1, 0, 0, 16, 16, palette, sizeof palette);
  const std::uint8_t indices[4] = {8, 16, 3, 255};
  tsGsUpload(PSMT8, 128, 2, 0, 0, 4, 1, indices, 4);
  tsGsWrite(
      {{TEX0_1, 128 | 2ull << 14 | std::uint64_t{PSMT8} << 20 | 2ull << 26 | 1ull << 35 | 96ull << 37 | 1ull << 61},
       {CLAMP_1, 1 | 1 << 2},
       {PRIM, tsPrim(kSprite, kTsTme | kTsFst)},
       {UV, tsUv(0, 0)},
       {XYZ2, tsXyz(0, 0, 0)},
       {UV, tsUv(64, 16)},
       {XYZ2, tsXyz(64, 16, 0)}});
  EXPECT_EQ(FramePixel(0, 0) & 0xFF, 16u);
  EXPECT_EQ(FramePixel(1, 0) & 0xFF, 8u);
  EXPECT_EQ(FramePixel(2, 0) & 0xFF, 3u);
  EXPECT_EQ(FramePixel(3, 0) & 0xFF, 255u);
}

TEST_F(GSTexturing, FourBitTextureWithSixteenBitPaletteAtAnOffsetAndTexa) {
  // Entries 16..31 of a CT16 palette (CSA 1): an 8 × 2 image at block 96. Entry 1 has no alpha bit.
  std::uint16_t palette[16] = {};
  palette[1] = 0x001F;           // red, alpha bit clear → TA0
  palette[2] = 0x8000 | 0x03E0;  // green, alpha bit set → TA1
  palette[3] = 0x0000;           // black without alpha bit: AEM makes it transparent
  tsGsUpload(PSMCT16, 96, 1, 0, 0, 8, 2, palette, sizeof palette);
  const std::uint8_t indices[2] = {0x21, 0x03};  // texels 1, 2, 3, 0
  tsGsUpload(PSMT4, 128, 2, 0, 0, 4, 1, indices, 2);
  tsGsWrite({{TEXA, 0x30 | 1 << 15 | 0x70ull << 32},
             {TEX0_1, 128 | 2ull << 14 | std::uint64_t{PSMT4} << 20 | 2ull << 26 | 1ull << 34 | 1ull << 35 |
                          96ull << 37 | 2ull << 51 | 1ull << 56 | 1ull << 61},
             {CLAMP_1, 1 | 1 << 2},
             {PRIM, tsPrim(kSprite, kTsTme | kTsFst)},
             {UV, tsUv(0, 0)},
             {XYZ2, tsXyz(0, 0, 0)},
             {UV, tsUv(64, 16)},
             {XYZ2, tsXyz(64, 16, 0)}});
  // CSA 1 moved the 16 entries to slots 16..31 and the texture reads them there.
  EXPECT_EQ(FramePixel(0, 0), 0x300000F8u);
  EXPECT_EQ(FramePixel(1, 0), 0x7000F800u);
  EXPECT_EQ(FramePixel(2, 0), 0x00000000u);
}

// A 16-bit palette loaded at slots 320 … 335 is the top halves of the 32-bit palette's entries 64 … 79: textures
// that read the 32-bit palette afterwards, without loading it, see entries of one half each.
TEST_F(GSTexturing, ASixteenBitPaletteOverTheTopHalvesChangesThirtyTwoBitEntries) {
  std::uint32_t palette32[256];
  for (std::uint32_t i = 0; i < 256; ++i) palette32[i] = 0x80400000u | i << 8 | i;
  tsGsUpload(PSMCT32, 96, 1, 0, 0, 16, 16, palette32, sizeof palette32);
  std::uint16_t palette16[16];
  for (std::uint16_t k = 0; k < 16; ++k) palette16[k] = static_cast<std::uint16_t>(0x1230 + k);
  tsGsUpload(PSMCT16, 112, 1, 0, 0, 8, 2, palette16, sizeof palette16);
  // Load the 32-bit palette (CLD 1), then the 16-bit one at CSA 20 (slot 320) through a 4-bit texture.
  tsGsWrite({{TEX0_1, 128 | 2ull << 14 | std::uint64_t{PSMT8} << 20 | 96ull << 37 | 1ull << 61},
             {TEX0_1, 128 | 2ull << 14 | std::uint64_t{PSMT4} << 20 | 112ull << 37 | 2ull << 51 | 20ull << 56 |
                          1ull << 61}});
  // Indices 64, 70, 79 and 80 (the first past the 16-bit palette's reach); palette entry n comes from pixel n of
  // the image with bits 3 and 4 exchanged: 79 from pixel 87, 80 from pixel 72.
  const std::uint8_t indices[4] = {64, 70, 79, 80};
  const std::uint32_t expected[4] = {0x12304040u, 0x12364646u, 0x123F5757u, 0x80404848u};
  // The same indices in the top bytes of 32-bit words, for the format that reads them there.
  std::uint32_t topIndices[4];
  for (int k = 0; k < 4; ++k) topIndices[k] = static_cast<std::uint32_t>(indices[k]) << 24 | 0x00ABCDEFu;
  tsGsUpload(PSMT8, 128, 2, 0, 0, 4, 1, indices, sizeof indices);
  tsGsUpload(PSMCT32, 160, 1, 0, 0, 4, 1, topIndices, sizeof topIndices);
  struct Case {
    const char* name;
    std::uint64_t texture;  // TBP0, TBW, PSM
    bool strip;             // two triangles instead of a sprite
  };
  const Case cases[] = {
      {"8-bit sprite", 128 | 2ull << 14 | std::uint64_t{PSMT8} << 20, false},
      {"8-bit in the top bytes, sprite", 160 | 1ull << 14 | std::uint64_t{PSMT8H} << 20, false},
      {"8-bit in the top bytes, triangles", 160 | 1ull << 14 | std::uint64_t{PSMT8H} << 20, true},
  };
  for (const Case& c : cases) {
    // 4 × 4 texels, TCC, decal, the 32-bit palette at CBP 96 not loaded again (CLD 0).
    tsGsWrite({{TEX0_1, c.texture | 2ull << 26 | 2ull << 30 | 1ull << 34 | 1ull << 35 | 96ull << 37},
               {CLAMP_1, 1 | 1 << 2},
               {TEX1_1, 0}});
    if (c.strip) {
      tsGsWrite({{PRIM, tsPrim(kTriangleStrip, kTsTme | kTsFst)},
                 {UV, tsUv(0, 0)},
                 {XYZ2, tsXyz(0, 0, 0)},
                 {UV, tsUv(64, 0)},
                 {XYZ2, tsXyz(64, 0, 0)},
                 {UV, tsUv(0, 16)},
                 {XYZ2, tsXyz(0, 16, 0)},
                 {UV, tsUv(64, 16)},
                 {XYZ2, tsXyz(64, 16, 0)}});
    } else {
      tsGsWrite({{PRIM, tsPrim(kSprite, kTsTme | kTsFst)},
                 {UV, tsUv(0, 0)},
                 {XYZ2, tsXyz(0, 0, 0)},
                 {UV, tsUv(64, 16)},
                 {XYZ2, tsXyz(64, 16, 0)}});
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(FramePixel(k, 0), expected[k]) << c.name << ", pixel " << k;
  }
}

TEST_F(GSTexturing, TwentyFourBitTexturesTakeAlphaFromTexa) {
  const std::uint32_t texels[2] = {0x00123456, 0x00000000};
  tsGsUpload(PSMCT32, 64, 1, 0, 0, 2, 1, texels, sizeof texels);
  tsGsWrite({{TEXA, 0x44 | 1 << 15},
             {TEX0_1, 64 | 1ull << 14 | std::uint64_t{PSMCT24} << 20 | 1ull << 26 | 1ull << 34 | 1ull << 35},
             {CLAMP_1, 1 | 1 << 2},
             {PRIM, tsPrim(kSprite, kTsTme | kTsFst)},
             {UV, tsUv(0, 0)},
             {XYZ2, tsXyz(0, 0, 0)},
             {UV, tsUv(32, 16)},
             {XYZ2, tsXyz(32, 16, 0)}});
  EXPECT_EQ(FramePixel(0, 0), 0x44123456u);
  EXPECT_EQ(FramePixel(1, 0), 0x00000000u);
}

TEST(GSRasteriserDeathTest, DrawingPastTheEndOfMemoryFails) {
  Reset();
  tsGsDrawingContext();
  EXPECT_EXIT(
      tsGsWrite(
          {{FRAME_1, 511 | 1ull << 16}, {PRIM, tsPrim(kSprite)}, {XYZ2, tsXyz(0, 0, 0)}, {XYZ2, tsXyz(256, 1024, 0)}}),
      ::testing::ExitedWithCode(1), "gs: drawing \\(0,0\\)-\\(15,63\\) into FRAME_1 \\(FBP 511");
}

}  // namespace
