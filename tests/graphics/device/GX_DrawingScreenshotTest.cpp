// Immediate drawing the whole way to the picture: rectangles and lines as GIF packets, 3-D lines clipped and
// projected on the EE, a wireframe sphere, and an unloaded texture drawn as magenta.
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_Wireframe.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_SquareCamera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace drawingScreenshot {

constexpr std::uint32_t kGrey = kBackground & 0xFFFFFF;
// Pixels read back in the GS's byte order, red lowest. Untextured 2-D primitives keep their colour bytes;
// screen lines of 3-D points carry the GS's halved colour.

class DrawingScreenshot : public CubeScreenshot {
 protected:
  void SetUp() override {
    // Primitives take their attributes (texturing) from PRIM.
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    CubeScreenshot::SetUp();
    gxImmediate::SetDevice(device.get());
  }
  void TearDown() override {
    gxImmediate::SetDevice(nullptr);
    CubeScreenshot::TearDown();
  }

  // One frame of `draw` under the square camera, then the frame that shows it.
  void Draw(const std::function<void()>& draw) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    tsSetSquareCamera();
    draw();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  static std::uint32_t At(int x, int y) { return CubeScreenshot::At({x, y}); }
};

gxScreenVertex Corner(float x, float y, std::uint32_t colour, float u = 0.0f, float v = 0.0f) {
  return {x, y, colour, u, v};
}

TEST_F(DrawingScreenshot, RectanglesFillExactlyTheirPixels) {
  Draw([&] {
    // A narrow one (one sprite) and a wide one (a strip of 32-pixel columns).
    device->RenderRect(Corner(10, 20, 0xFFFF0000), Corner(30, 40, 0xFFFF0000));
    device->RenderRect(Corner(100, 200, 0xFF00FF00), Corner(300, 260, 0xFF00FF00));
    // A triangle samples the white "<NULL>" texture: the halved colour comes back whole.
    gxImmediate::SetCoordinateRange(gxImmediate::PixelsYDown, gxImmediate::Display);
    const gxScreenVertex triangle[3] = {Corner(400, 100, 0xFF0000FF), Corner(500, 100, 0xFF0000FF),
                                        Corner(400, 200, 0xFF0000FF)};
    gxImmediate::RenderPolygon(triangle, 3);
  });
  const struct {
    int x, y;
    std::uint32_t colour;
  } cases[] = {
      {10, 20, 0x0000FF},   {29, 39, 0x0000FF},   {30, 39, kGrey},      {29, 40, kGrey},   {9, 20, kGrey},
      {100, 200, 0x00FF00}, {299, 259, 0x00FF00}, {160, 230, 0x00FF00}, {300, 230, kGrey}, {200, 260, kGrey},
      {410, 110, 0xFF0000}, {420, 170, 0xFF0000}, {480, 180, kGrey},
  };
  for (const auto& c : cases) EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST_F(DrawingScreenshot, ScreenLinesRunBetweenTheirEnds) {
  Draw([&] {
    device->RenderLine2D(Corner(50, 100, 0xFFFFFF00), Corner(150, 100, 0xFFFFFF00));
    gxImmediate::SetCoordinateRange(gxImmediate::Unit, gxImmediate::Display);
    gxImmediate::SetLineColor(gxColor(0.0f, 1.0f, 1.0f, 1.0f));
    // A vertical line at x = 0.5 from the bottom edge to the middle.
    gxImmediate::RenderLine(0.5f, 0.0f, 0.5f, 0.5f);
  });
  for (int x : {50, 100, 149}) EXPECT_EQ(At(x, 100), 0x00FFFFu) << x;
  EXPECT_EQ(At(100, 101), kGrey);
  EXPECT_EQ(At(160, 100), kGrey);
  for (int y : {230, 300, 440}) EXPECT_EQ(At(320, y), 0xFFFF00u) << y;
  EXPECT_EQ(At(320, 200), kGrey);
}

TEST_F(DrawingScreenshot, AWireframeSphereOutlinesItsCircles) {
  Draw([&] {
    gxWireframe::SetColor(gxColor(1.0f, 0.0f, 1.0f, 1.0f));
    // Five units ahead, radius one: 64 pixels on the screen.
    gxWireframe::RenderSphere(mlVector3D(0.0f, 0.0f, 5.0f), 1.0f, 4, 4, 32);
  });
  // The equator passes (±1, 0, 5); the meridian circles cross the centre; nothing beyond the outline.
  EXPECT_EQ(At(384, 224), 0x800080u);
  EXPECT_EQ(At(256, 224), 0x800080u);
  EXPECT_EQ(At(320, 224), 0x800080u);
  for (const auto& [x, y] : {std::pair{420, 224}, {320, 120}, {200, 300}, {350, 240}}) {
    EXPECT_EQ(At(x, y), kGrey) << x << ", " << y;
  }
}

TEST_F(DrawingScreenshot, ALineFromBehindTheCameraIsClippedAtTheNearPlane) {
  Draw([&] {
    gxWireframe::SetColor(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
    // From behind the camera to a point ahead on the right: unclipped, the end behind the camera would
    // project to pixel 240 and the line would cross the middle.
    gxWireframe::RenderLine(mlVector3D(0.5f, 0.0f, -2.0f), mlVector3D(2.0f, 0.0f, 4.0f));
  });
  // At the near plane (z = 1) the line is already past the right edge (x = 1.25); at z = 4 it ends at
  // pixel 480.
  EXPECT_EQ(At(560, 224), 0x808080u);
  EXPECT_EQ(At(500, 224), 0x808080u);
  for (int x : {20, 150, 300, 460}) EXPECT_EQ(At(x, 224), kGrey) << x;
}

TEST_F(DrawingScreenshot, AnUnloadedTextureDrawsMagenta) {
  gxTexturePS2 texture(8, 8, 32);
  texture.Unload();
  Draw([&] {
    gxImmediate::SetTexture(&texture);
    gxImmediate::SetBlendMode(gxImmediate::Opaque);
    gxImmediate::SetCoordinateRange(gxImmediate::PixelsYDown, gxImmediate::Display);
    gxImmediate::RenderRect(Corner(40, 40, 0xFFFFFFFF, 0.0f, 0.0f), Corner(60, 60, 0xFFFFFFFF, 1.0f, 1.0f));
    gxImmediate::SetTexture(nullptr);
  });
  EXPECT_EQ(At(50, 50), 0xFF00FFu);
  EXPECT_EQ(At(65, 50), kGrey);
}

TEST_F(DrawingScreenshot, PrimitiveArraysDrawThroughTheirTemporaryClients) {
  Draw([&] {
    // A quad as a strip and as a list of two triangles, and a fan, five units ahead.
    const gxPrimitiveVertex strip[4] = {{-2, 0, 5, 0xFFFF0000, 0, 0},
                                        {-1, 0, 5, 0xFFFF0000, 0, 0},
                                        {-2, 1, 5, 0xFFFF0000, 0, 0},
                                        {-1, 1, 5, 0xFFFF0000, 0, 0}};
    device->RenderPrimitive(gxRenderPrimitiveType_TriangleStrip, strip, 4);
    const gxPrimitiveVertex list[6] = {{0, 0, 5, 0xFF00FF00, 0, 0}, {1, 0, 5, 0xFF00FF00, 0, 0},
                                       {0, 1, 5, 0xFF00FF00, 0, 0}, {1, 0, 5, 0xFF00FF00, 0, 0},
                                       {1, 1, 5, 0xFF00FF00, 0, 0}, {0, 1, 5, 0xFF00FF00, 0, 0}};
    device->RenderPrimitive(gxRenderPrimitiveType_TriangleList, list, 6);
    const gxPrimitiveVertex fan[4] = {{0, -2, 5, 0xFF0000FF, 0, 0},
                                      {1, -2, 5, 0xFF0000FF, 0, 0},
                                      {1, -1, 5, 0xFF0000FF, 0, 0},
                                      {0, -1, 5, 0xFF0000FF, 0, 0}};
    device->RenderPrimitive(gxRenderPrimitiveType_TriangleFan, fan, 4);
  });
  const auto at = [&](float x, float y) {
    const auto p = tsSquareCameraPixel(x, y, 5.0f);
    return At(p[0], p[1]);
  };
  // The white "<NULL>" texture doubles back the halved colours; a whole array's colours keep five bits of
  // the halved bytes (255 → 120 → 239), the collected vertices' colours the halved value itself.
  EXPECT_EQ(at(-1.5f, 0.5f), 0x0000EFu);
  EXPECT_EQ(at(0.25f, 0.25f), 0x00FF00u);
  EXPECT_EQ(at(0.75f, 0.75f), 0x00FF00u);
  // The fan's two triangles share its first vertex: the whole square, its left edge's middle too (a strip of the
  // same four would leave a notch there).
  for (const auto& [x, y] : {std::pair{0.5f, -1.75f}, {0.75f, -1.5f}, {0.5f, -1.25f}, {0.1f, -1.5f}})
    EXPECT_EQ(at(x, y), 0xFF0000u) << x << ", " << y;
  EXPECT_EQ(at(-0.5f, 0.5f), kGrey);
}

TEST_F(DrawingScreenshot, StreamedSpritesDrawAroundTheirPoints) {
  Draw([&] {
    LoadMicrocodeContext();
    auto& sprites = *static_cast<gxMicrocodePrimitive*>(device->GetPrimitiveRenderer());
    sprites.PrimitiveStartSpriteSet();
    sprites.PrimitiveAddSpriteVertex(-1.0f, 0.0f, 5.0f, 0xFFFF0000, 0.25f);
    sprites.PrimitiveAddSpriteVertex(1.0f, 0.0f, 5.0f, 0xFF00FF00, 0.25f);
    sprites.PrimitiveEndSpriteSet();
  });
  // Each point's projection, five units ahead, in the halved colour (127) doubled back by the white "<NULL>"
  // texture (253); nothing between or around them.
  EXPECT_EQ(At(256, 224), 0x0000FDu);
  EXPECT_EQ(At(384, 224), 0x00FD00u);
  for (const auto& [x, y] : {std::pair{266, 224}, {320, 224}, {384, 234}}) EXPECT_EQ(At(x, y), kGrey) << x << ", " << y;
}

TEST_F(DrawingScreenshot, ASpriteListDrawsASpriteAroundEachVertex) {
  Draw([&] {
    LoadMicrocodeContext();
    // Nine sprites five units ahead (a batch of eight, then one), each its u in size; the last one green.
    gxPrimitiveVertex sprites[9];
    for (int i = 0; i < 9; ++i) {
      sprites[i] = {-1.0f + 0.25f * static_cast<float>(i), 0.0f, 5.0f, i == 8 ? 0xFF00FF00 : 0xFFFF0000, 0.05f, 0.0f};
    }
    device->RenderPrimitive(gxRenderPrimitiveType_SpriteList, sprites, 9);
  });
  // Each point's projection, in the array's five-bit colour doubled back by the white "<NULL>" texture;
  // nothing between them.
  EXPECT_EQ(At(256, 224), 0x0000EFu);
  EXPECT_EQ(At(320, 224), 0x0000EFu);
  EXPECT_EQ(At(384, 224), 0x00EF00u);
  for (const auto& [x, y] : {std::pair{248, 224}, {312, 224}, {384, 234}}) EXPECT_EQ(At(x, y), kGrey) << x << ", " << y;
}

TEST_F(DrawingScreenshot, FastStripsSampleTheBoundTexture) {
  // A blue texture under white vertices: the strip shows the texture, through the streaming builder (eight
  // bits of vertex colour) as through the temporary client (five).
  gxTexturePS2 texture(0xFF0000FF);
  const gxPrimitiveVertex strip[4] = {{-1.0f, 0.0f, 5.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                                      {-0.5f, 0.0f, 5.0f, 0xFFFFFFFF, 1.0f, 0.0f},
                                      {-1.0f, 0.5f, 5.0f, 0xFFFFFFFF, 0.0f, 1.0f},
                                      {-0.5f, 0.5f, 5.0f, 0xFFFFFFFF, 1.0f, 1.0f}};
  const auto at = [&](float x, float y) {
    const auto p = tsSquareCameraPixel(x, y, 5.0f);
    return At(p[0], p[1]);
  };
  for (const auto& [fast, blue] : {std::pair{false, 0xEF0000u}, {true, 0xFD0000u}}) {
    SCOPED_TRACE(fast);
    g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip = fast;
    Draw([&] {
      device->SetTexture(0, &texture);
      device->RenderPrimitive(gxRenderPrimitiveType_TriangleStrip, strip, 4);
      device->SetTexture(0, nullptr);
    });
    g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip = false;
    EXPECT_EQ(at(-0.75f, 0.25f), blue);
    EXPECT_EQ(at(-0.25f, 0.25f), kGrey);
  }
}

}  // namespace drawingScreenshot
