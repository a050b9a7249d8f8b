// The simple primitives and the quad stream: the native vertex colour, what each draw gives the device
// (corners, texture rectangles, beam segments) and the pictures they make through the console device.
#include "game/effects/GM_SimplePrimitives.h"

#include "game/effects/GM_PrimitiveDevicePS2_QuadStream.h"
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "game/render/renderstates/GM_RenderStateBlockBuilder.h"
#include "graphics/device/GX_TextureChange.h"
#include "graphics/device/GX_TexturePS2.h"
#include "platform/gs/GS_Registers.h"
#include "tests/game/effects/TS_SpriteScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using tsSprites::At;
using tsSprites::kGrey;

TEST(SpriteColour, EachChannelIsHalvedAndRedAndBlueSwapPlaces) {
  const struct {
    std::uint32_t packed, native;
  } cases[] = {
      {0xFFFFFFFFu, 0x7F7F7F7Fu}, {0x80FF0000u, 0x4000007Fu}, {0xFF0000FFu, 0x7F7F0000u}, {0x0000FF00u, 0x00007F00u},
      {0x00000000u, 0x00000000u}, {0x01010101u, 0x00000000u}, {0x12345678u, 0x093C2B1Au},
  };
  for (const auto& c : cases) EXPECT_EQ(gmConvertSpriteColorToNative(c.packed), c.native) << std::hex << c.packed;
}

class Primitives : public ::testing::Test {
 protected:
  // Turns go through the fast sine and cosine: a few thousandths at these sizes.
  static void ExpectNear(const mlVector3D& got, const mlVector3D& expected, float within = 2e-3f) {
    EXPECT_NEAR(got.x, expected.x, within);
    EXPECT_NEAR(got.y, expected.y, within);
    EXPECT_NEAR(got.z, expected.z, within);
  }
  tsSprites::StripDevice device;
};

TEST_F(Primitives, AQuadLiesInItsOrientationsXYPlaneVSizeAlongXUSizeAlongY) {
  const mlVector3D p(10.0f, 20.0f, 30.0f);
  // Turned a quarter about z: local x is world y, local y is world -x.
  const struct {
    mlQuaternion orientation;
    mlVector3D corners[4];
  } cases[] = {
      {mlQuaternionIdentity,
       {mlVector3D(12, 21, 30), mlVector3D(8, 21, 30), mlVector3D(12, 19, 30), mlVector3D(8, 19, 30)}},
      {mlQuaternion(mlVector3D(0, 0, 1), 1.5707964f),
       {mlVector3D(9, 22, 30), mlVector3D(9, 18, 30), mlVector3D(11, 22, 30), mlVector3D(11, 18, 30)}},
  };
  for (const auto& c : cases) {
    device.strips.clear();
    gmSimplePrimitives::DrawQuad(p, c.orientation, 2.0f, 4.0f, 0x80402010u);
    ASSERT_EQ(device.strips.size(), 1u);
    ASSERT_EQ(device.strips[0].size(), 4u);
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      ExpectNear(At(device.strips[0][i]), c.corners[i]);
      EXPECT_EQ(device.strips[0][i].colour, 0x80402010u) << "the packed colour as it stands";
      EXPECT_EQ(device.strips[0][i].u, uv[i][0]);
      EXPECT_EQ(device.strips[0][i].v, uv[i][1]);
    }
  }
  EXPECT_EQ(device.sets, 2) << "a set of its own per quad";
  EXPECT_TRUE(device.primitives.empty());
}

TEST_F(Primitives, AnAnimatedQuadShowsItsFramesRectangleWithVRunningUp) {
  const struct {
    int columns, rows, frame;
    float u0, u1, v0, v1;
  } cases[] = {
      {4, 2, 5, 0.25f, 0.5f, 0.5f, 1.0f},
      {4, 2, 0, 0.0f, 0.25f, 0.0f, 0.5f},
      {4, 2, 7, 0.75f, 1.0f, 0.5f, 1.0f},
      {1, 1, 0, 0.0f, 1.0f, 0.0f, 1.0f},
      {3, 3, 4, 1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    device.primitives.clear();
    gmSimplePrimitives::DrawAnimatedQuad(mlVector3D(0, 0, 0), mlQuaternionIdentity, 2.0f, 4.0f, 0xFFFFFFFFu, c.columns,
                                         c.rows, c.frame);
    ASSERT_EQ(device.primitives.size(), 1u);
    const auto& v = device.primitives[0].vertices;
    EXPECT_EQ(device.primitives[0].type, gxRenderPrimitiveType_TriangleStrip);
    ASSERT_EQ(v.size(), 4u);
    // The corners of DrawQuad, the rectangle with v the other way up.
    ExpectNear(At(v[0]), mlVector3D(2, 1, 0));
    ExpectNear(At(v[3]), mlVector3D(-2, -1, 0));
    EXPECT_FLOAT_EQ(v[0].u, c.u0);
    EXPECT_FLOAT_EQ(v[0].v, c.v1);
    EXPECT_FLOAT_EQ(v[1].u, c.u1);
    EXPECT_FLOAT_EQ(v[1].v, c.v1);
    EXPECT_FLOAT_EQ(v[2].u, c.u0);
    EXPECT_FLOAT_EQ(v[2].v, c.v0);
    EXPECT_FLOAT_EQ(v[3].u, c.u1);
    EXPECT_FLOAT_EQ(v[3].v, c.v0);
  }
  EXPECT_TRUE(device.strips.empty()) << "not through the batcher";
}

TEST_F(Primitives, AGridWithoutAColumnOrARowDrawsNothing) {
  tsSprites::View view;
  for (const auto& [columns, rows] : {std::pair{0, 2}, {2, 0}, {-1, 2}, {2, -3}, {0, 0}}) {
    gmSimplePrimitives::DrawAnimatedQuad(mlVector3D(0, 0, 0), mlQuaternionIdentity, 1, 1, ~0u, columns, rows, 0);
    gmSimplePrimitives::DrawLargeAnimatedSprite(mlVector3D(5, 0, 0), 1.0f, ~0u, columns, rows, 0);
  }
  EXPECT_TRUE(device.primitives.empty());
}

TEST_F(Primitives, CameraFacingSquaresSpanTheCamerasUpAndLeftAxes) {
  tsSprites::View view;
  const mlVector3D p(5.0f, 1.0f, 2.0f);
  // Z is up (0, 0, 1) and Y left (0, 1, 0) for this camera; a turn of a quarter swaps the axes round.
  const struct {
    float angle;
    mlVector3D first;  // position - X's - Y's
  } cases[] = {
      {0.0f, p - mlVector3D(0, 0, 2) - mlVector3D(0, 2, 0)},
      {1.5707964f, p - mlVector3D(0, 2, 0) + mlVector3D(0, 0, 2)},
      {7.0f * 3.14159265f, p + mlVector3D(0, 0, 2) + mlVector3D(0, 2, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    device.strips.clear();
    gmSimplePrimitives::DrawRotatedSprite(p, 2.0f, c.angle, 0xFF00FF00u);
    ASSERT_EQ(device.strips.size(), 1u);
    const auto& s = device.strips[0];
    ASSERT_EQ(s.size(), 4u);
    ExpectNear(At(s[0]), c.first);
    ExpectNear((At(s[0]) + At(s[3])) * 0.5f, p);
    EXPECT_NEAR((At(s[1]) - At(s[0])).Magnitude(), 4.0f, 4e-3f) << "2 x size across";
    EXPECT_NEAR((At(s[2]) - At(s[0])).Magnitude(), 4.0f, 4e-3f);
    EXPECT_NEAR(At(s[1]).x - At(s[0]).x, 0.0f, 1e-4f) << "facing the camera";
  }
  gmSimplePrimitives::DrawLargeAnimatedSprite(p, 2.0f, 0xFF00FF00u, 2, 2, 3);
  ASSERT_EQ(device.primitives.size(), 1u);
  const auto& v = device.primitives[0].vertices;
  ExpectNear(At(v[0]), p - mlVector3D(0, 2, 0) - mlVector3D(0, 0, 2));
  ExpectNear(At(v[1]), p + mlVector3D(0, 2, 0) - mlVector3D(0, 0, 2));
  ExpectNear(At(v[2]), p - mlVector3D(0, 2, 0) + mlVector3D(0, 0, 2));
  EXPECT_FLOAT_EQ(v[0].u, 0.5f);
  EXPECT_FLOAT_EQ(v[0].v, 1.0f);
  EXPECT_FLOAT_EQ(v[3].u, 1.0f);
  EXPECT_FLOAT_EQ(v[3].v, 0.5f);
}

TEST_F(Primitives, WithoutRenderingInformationTheCameraFacingDrawsDrawNothing) {
  ASSERT_EQ(gmRenderingInfo::GetInstance(), nullptr);
  gmSimplePrimitives::DrawRotatedSprite(mlVector3D(5, 0, 0), 1.0f, 0.0f, ~0u);
  gmSimplePrimitives::DrawLargeAnimatedSprite(mlVector3D(5, 0, 0), 1.0f, ~0u, 1, 1, 0);
  gmSimplePrimitives::DrawCylinderSprite(mlVector3D(5, 0, 0), mlVector3D(5, 3, 0), 1.0f, ~0u, nullptr, 0, 1);
  EXPECT_TRUE(device.strips.empty());
  EXPECT_TRUE(device.primitives.empty());
}

TEST_F(Primitives, ABeamIsCutIntoSegmentsOfFiveUpToTwenty) {
  tsSprites::View view;
  const struct {
    float length;
    int vertices;
  } cases[] = {{0.5f, 4}, {5.0f, 4}, {5.1f, 4}, {10.0f, 6}, {14.9f, 6}, {99.9f, 40}, {100.0f, 42}, {200.0f, 42}};
  // Across the view, 10 ahead, from left to right: the side faces the camera, down (-z) by the order of the
  // cross product, radius long.
  const mlVector3D side(0.0f, 0.0f, -0.5f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    device.primitives.clear();
    const mlVector3D from(10.0f, 0.0f, 0.0f), to(10.0f, -c.length, 0.0f);
    gmSimplePrimitives::DrawCylinderSprite(from, to, 0.5f, 0xFF102030u, nullptr, 0.25f, 3.0f);
    ASSERT_EQ(device.primitives.size(), 1u);
    const auto& v = device.primitives[0].vertices;
    ASSERT_EQ(static_cast<int>(v.size()), c.vertices);
    for (const gxPrimitiveVertex& vertex : v) EXPECT_EQ(vertex.colour, 0xFF102030u);
    if (c.length <= 5.0f) {
      // One quad: both ends on the near side, then both on the far side.
      const struct {
        mlVector3D at;
        float u, v;
      } quad[] = {{from + side, 0.25f, 0}, {to + side, 3.25f, 0}, {from - side, 0.25f, 1}, {to - side, 3.25f, 1}};
      for (int i = 0; i < 4; ++i) {
        ExpectNear(At(v[i]), quad[i].at, 1e-4f);
        EXPECT_FLOAT_EQ(v[i].u, quad[i].u);
        EXPECT_EQ(v[i].v, quad[i].v);
      }
      continue;
    }
    // Pairs along the beam, evenly spaced, u growing from the start to the start plus the scale.
    const int segments = c.vertices / 2 - 1;
    for (int i = 0; i <= segments; ++i) {
      SCOPED_TRACE(i);
      const float t = static_cast<float>(i) / static_cast<float>(segments);
      const mlVector3D p = from + (to - from) * t;
      ExpectNear(At(v[2 * i]), p + side, 1e-3f);
      ExpectNear(At(v[2 * i + 1]), p - side, 1e-3f);
      EXPECT_EQ(v[2 * i].v, 0.0f);
      EXPECT_EQ(v[2 * i + 1].v, 1.0f);
      EXPECT_NEAR(v[2 * i].u, 0.25f + t * 3.0f, 1e-5f);
      EXPECT_EQ(v[2 * i].u, v[2 * i + 1].u);
    }
  }
}

TEST_F(Primitives, ABeamOfNoLengthOrPointingAtTheCameraDrawsNothing) {
  tsSprites::View view(mlVector3D(0.0f, 0.0f, 0.0f));
  const struct {
    mlVector3D from, to;
  } cases[] = {
      {mlVector3D(10, 0, 0), mlVector3D(10, 0, 0)},  // no length
      {mlVector3D(10, 0, 0), mlVector3D(30, 0, 0)},  // straight away from the camera
      {mlVector3D(10, 0, 0), mlVector3D(2, 0, 0)},   // straight toward it
      {mlVector3D(0, 0, 0), mlVector3D(10, 3, 0)},   // starting at the camera
  };
  for (const auto& c : cases) {
    gmSimplePrimitives::DrawCylinderSprite(c.from, c.to, 1.0f, ~0u, nullptr, 0.0f, 1.0f);
  }
  EXPECT_TRUE(device.primitives.empty());
  // A beam just off the line of sight draws, with finite corners.
  gmSimplePrimitives::DrawCylinderSprite(mlVector3D(10, 0, 0), mlVector3D(30, 0.01f, 0), 1.0f, ~0u, nullptr, 0, 1);
  ASSERT_EQ(device.primitives.size(), 1u);
  for (const gxPrimitiveVertex& v : device.primitives[0].vertices) {
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  }
}

TEST_F(Primitives, TheQuadStreamGivesAnyOtherBatcherEachQuadAsAStripInThePackedColour) {
  {
    gmPrimitiveDevicePS2_QuadStream stream(nullptr, true);
    EXPECT_TRUE(gmPrimitiveDevicePS2_QuadStream::IsOpen());
    stream.AddNativeColor(mlVector3D(0, 0, 0), mlVector3D(2, 0, 0), mlVector3D(0, 3, 0),
                          gmPrimitiveDevicePS2_QuadStream::s_defaultUVArray, 0x11u, 0xFF204060u);
    stream.AddNativeColor(mlVector3D(1, 1, 1), mlVector3D(1, 2, 1), mlVector3D(1, 1, 2),
                          gmPrimitiveDevicePS2_QuadStream::s_defaultUVArray, 0x11u, 0x80FFFFFFu);
  }
  EXPECT_FALSE(gmPrimitiveDevicePS2_QuadStream::IsOpen());
  EXPECT_EQ(device.sets, 1) << "one set for any number of quads";
  ASSERT_EQ(device.strips.size(), 2u);
  ASSERT_EQ(device.strips[0].size(), 4u);
  EXPECT_TRUE(tsSprites::Same(At(device.strips[0][3]), mlVector3D(2, 3, 0)))
      << "the fourth corner completes the parallelogram";
  EXPECT_EQ(device.strips[0][0].colour, 0xFF204060u);
  EXPECT_EQ(device.strips[1][2].colour, 0x80FFFFFFu);
  EXPECT_EQ(device.strips[0][3].u, 1.0f);
  EXPECT_EQ(device.strips[0][3].v, 1.0f);
}

TEST(QuadStreamDeathTest, ASecondStreamOpenedInsideAnotherIsFatal) {
  tsSprites::StripDevice device;
  EXPECT_EXIT(
      {
        gmPrimitiveDevicePS2_QuadStream outer(nullptr, true);
        gmPrimitiveDevicePS2_QuadStream inner(nullptr, true);
      },
      ::testing::ExitedWithCode(1), "a second quad stream");
  // One after the other is fine.
  { gmPrimitiveDevicePS2_QuadStream first(nullptr, true); }
  { gmPrimitiveDevicePS2_QuadStream second(nullptr, true); }
  EXPECT_EQ(device.sets, 2);
}

// Through the console device: what the primitives draw lands where the camera sees it, in its colour.
class PrimitivePicture : public tsSprites::Picture {};

TEST_F(PrimitivePicture, TheQuadStreamWritesTheBatchersBuffersInTheNativeColour) {
  // A square 2 across on the plane 5 ahead, round (5, 0, 0): left-bottom, right-bottom, left-top corners.
  const std::uint32_t colours[] = {0xFFFFFFFFu, 0xFF3060C0u, 0xFFC06030u};
  for (std::uint32_t colour : colours) {
    SCOPED_TRACE(colour);
    Frame([&] {
      gmPrimitiveDevicePS2_QuadStream stream(nullptr, true);
      stream.AddNativeColor(mlVector3D(5, 1, -1), mlVector3D(5, -1, -1), mlVector3D(5, 1, 1),
                            gmPrimitiveDevicePS2_QuadStream::s_defaultUVArray, gmConvertSpriteColorToNative(colour),
                            colour);
    });
    const std::uint32_t inside = AtWorld(mlVector3D(5, 0, 0));
    EXPECT_EQ(inside, AtWorld(mlVector3D(5, 0.9f, 0.9f)));
    EXPECT_EQ(AtWorld(mlVector3D(5, 1.1f, 0)), kGrey);
    EXPECT_EQ(AtWorld(mlVector3D(5, 0, -1.1f)), kGrey);
    // Each channel lands as the device draws the packed colour, red in red and blue in blue (pixels read
    // blue, green, red from the top).
    const std::uint32_t r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
    EXPECT_NEAR(static_cast<int>(inside & 0xFF), static_cast<int>(r), 6);
    EXPECT_NEAR(static_cast<int>(inside >> 8 & 0xFF), static_cast<int>(g), 6);
    EXPECT_NEAR(static_cast<int>(inside >> 16 & 0xFF), static_cast<int>(b), 6);
  }
}


// A quad stream opened on a reduced block draws with the block's texture filter, whatever filter the device
// was left with: with the filter on, the seam between a texture's red and blue halves passes through purple,
// though the quad lies five units off, where the GS reads the texture minified; with it off, the seam is a
// step. Red and blue away from the seam stay as they are. Once the stream closes the device keeps the block's
// filter, as it keeps the block's other states, with its own TEX1 for it.
TEST_F(PrimitivePicture, AQuadStreamSamplesItsTextureWithItsBlocksFilter) {
  // Columns 0-3 red, 4-7 blue (stored 0xAABBGGRR, alpha halved): the seam at u 0.5.
  gxTexturePS2 halves{8, 8, 32};
  std::uint32_t* texels = halves.BitmapImageData();
  for (int i = 0; i < 64; ++i) texels[i] = i % 8 < 4 ? 0x800000FFu : 0x80FF0000u;
  const auto red = [](std::uint32_t c) { return static_cast<int>(c & 0xFF); };
  const auto blue = [](std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); };
  const struct {
    int blockFilter;
    int deviceFilter;  // what an earlier draw left
    bool blended;
  } cases[] = {{1, 0, true}, {1, 1, true}, {0, 1, false}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "block " << c.blockFilter << ", device " << c.deviceFilter);
    gmRenderStateBlockBuilder builder;
    builder.QuickSetup(&halves, gxMaterialDefault, gxPixelBlend_Opaque, c.blockFilter, 2, false, false);
    const std::unique_ptr<gmGenericInterfaceReduced_RenderStateBlock> block(builder.Build());
    bool filterAfter = false;
    std::uint64_t tex1After = 0, tex1Own = 0;
    Frame([&] {
      device->SetRenderState(gxRenderState_TextureFilter, c.deviceFilter);
      {
        // u runs from y 1 to y -1 across the square 2 across round (5, 0, 0).
        gmPrimitiveDevicePS2_QuadStream stream(block.get(), true);
        stream.AddNativeColor(mlVector3D(5, 1, -1), mlVector3D(5, -1, -1), mlVector3D(5, 1, 1),
                              gmPrimitiveDevicePS2_QuadStream::s_defaultUVArray, 0x7F7F7F7Fu, 0xFFFFFFFFu);
      }
      filterAfter = g_textureChange.GetBilinear(0);
      tex1After = g_ps2GSRegisterArray[platform::gs::TEX1_1];
      g_textureChange.SetBilinear(c.blockFilter != 0, 0);
      tex1Own = g_ps2GSRegisterArray[platform::gs::TEX1_1];
    });
    if (c.blockFilter == 1) Save("quad stream bilinear");
    EXPECT_EQ(AtWorld(mlVector3D(5, 0.6f, 0)), 0x0000FDu) << "red, a quarter in";
    EXPECT_EQ(AtWorld(mlVector3D(5, -0.6f, 0)), 0xFD0000u) << "blue, three quarters in";
    // Just either side of the seam (texel coordinates 3.9 and 4.1): both texels show, or only the nearer one.
    for (float y : {0.025f, -0.025f}) {
      const std::uint32_t seam = AtWorld(mlVector3D(5, y, 0));
      if (c.blended) {
        EXPECT_GT(red(seam), 0x40) << y << ": 0x" << std::hex << seam;
        EXPECT_GT(blue(seam), 0x40) << y << ": 0x" << std::hex << seam;
      } else {
        EXPECT_EQ(seam, y > 0 ? 0x0000FDu : 0xFD0000u) << y << ": 0x" << std::hex << seam;
      }
    }
    EXPECT_EQ(filterAfter, c.blockFilter != 0) << "the block's filter stays on the device";
    EXPECT_EQ(tex1After, tex1Own) << std::hex << "the device's own TEX1 for that filter: 0x" << tex1After;
  }
}

}  // namespace
