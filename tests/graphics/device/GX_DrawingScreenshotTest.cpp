// Immediate drawing the whole way to the picture: rectangles and lines as GIF packets, 3-D lines clipped and
// projected on the EE, a wireframe sphere, and an unloaded texture drawn as magenta.
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_Wireframe.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_SquareCamera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace drawingScreenshot {

constexpr std::uint32_t kGrey = kBackground & 0xFFFFFF;
// Pixels read back in the GS's byte order, red lowest. Untextured 2-D primitives keep their colour bytes, the
// screen lines of 3-D points among them.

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

// Screen strips (the HUD's gauges) as GIF packets: untextured the GS draws the vertex colour as it stands, so it
// goes whole and exact; under a texture it modulates (0x80 is 1.0), so it goes halved and the white texture gives
// it back within the modulation's rounding. Alpha is halved either way: 0x80 is the blend's 1.0.
TEST_F(DrawingScreenshot, ScreenStripsDrawUntexturedColoursAtFullStrength) {
  gxTexturePS2 white(0xFFFFFFFF);
  const struct {
    const char* what;
    std::uint32_t colour;
    const gxTexture* texture;
    std::uint32_t expected;
    int tolerance;
  } cases[] = {
      {"untextured gold", 0xFFDEBD10, nullptr, 0x10BDDE, 0},
      {"untextured dark red", 0xFF400000, nullptr, 0x000040, 0},
      {"untextured white", 0xFFFFFFFF, nullptr, 0xFFFFFF, 0},
      // (222, 189, 16) at alpha 204 (103 of 128) over the grey 64: Cd + (Cs - Cd) x 103 / 128.
      {"untextured gold at alpha 204", 0xCCDEBD10, nullptr, 0x19A4BF, 0},
      {"gold under white", 0xFFDEBD10, &white, 0x10BDDE, 2},
      {"white under white", 0xFFFFFFFF, &white, 0xFFFFFF, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const gxPrimitiveVertex strip[4] = {{100.0f, 100.0f, 0.0f, c.colour, 0.0f, 0.0f},
                                        {200.0f, 100.0f, 0.0f, c.colour, 1.0f, 0.0f},
                                        {100.0f, 150.0f, 0.0f, c.colour, 0.0f, 1.0f},
                                        {200.0f, 150.0f, 0.0f, c.colour, 1.0f, 1.0f}};
    Draw([&] {
      device->SetTexture(0, c.texture);
      device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
      device->RenderPrimitive(gxRenderPrimitiveType_ScreenTriangleStrip, strip, 4);
      device->SetTexture(0, nullptr);
    });
    const std::uint32_t got = At(150, 125);
    for (int shift : {0, 8, 16}) {
      const int channel = static_cast<int>((got >> shift) & 0xFF);
      const int wanted = static_cast<int>((c.expected >> shift) & 0xFF);
      EXPECT_LE(std::abs(channel - wanted), c.tolerance) << "bits " << shift << " of 0x" << std::hex << got;
    }
    EXPECT_EQ(At(150, 160), kGrey);
  }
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
  EXPECT_EQ(At(384, 224), 0xFF00FFu);
  EXPECT_EQ(At(256, 224), 0xFF00FFu);
  EXPECT_EQ(At(320, 224), 0xFF00FFu);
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
  EXPECT_EQ(At(560, 224), 0xFFFFFFu);
  EXPECT_EQ(At(500, 224), 0xFFFFFFu);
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

// An 8 x 8 32-bit texture, its top four rows one colour and its bottom four another (0xAARRGGBB).
void FillHalves(gxTexturePS2& texture, std::uint32_t top, std::uint32_t bottom) {
  const gxTextureNative_Playstation2_ImageData* level = texture.ImageData(0);
  const int width = level->width, height = level->height, column = level->columnWidth;
  std::uint32_t* pixels = texture.BitmapImageData();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = y < height / 2 ? top : bottom;
      // Stored as the GS reads it: red lowest, alpha halved (0x80 is opaque).
      const std::uint32_t stored = ((c >> 24) / 2) << 24 | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
      pixels[(x / column) * column * height + y * column + x % column] = stored;
    }
}

// A block compiled against a texture group's capture draws the group's texture where a screen rectangle is
// drawn under it, whatever the stage held before the block: the group's upload list put the texture at the
// capture address, and the rectangle samples it there. A texture set after the block takes over again, and an
// emptied stage draws the rectangle flat.
TEST_F(DrawingScreenshot, AStateBlockCompiledAgainstAGroupDrawsTheGroupsTexture) {
  gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(11), true);
  gxTexturePS2 halves(8, 8, 32);
  FillHalves(halves, 0xFFFF0000, 0xFF0000FF);
  gxTexturePS2 green(0xFF00FF00);
  gxTextureGroupRegion* region = device->CreateTextureGroupRegion(0, nullptr);
  gxTextureGroup group;
  group.AddTexture(&halves);
  region->AddTextureGroup(&group);
  ASSERT_TRUE(region->CaptureTextureGroup(&group));

  region->BeginStateBlockCompile(&group);
  device->SetTexture(0, &halves);
  device->SetTexture(1, nullptr);
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
  void* block = device->CreateStateBlock();
  ASSERT_NE(block, nullptr);
  device->GetStateBlock(block);
  region->EndStateBlockCompile(&group);
  // The compile leaves the texture out of GS memory: only the group's upload list brings it back.
  EXPECT_FALSE(halves.ImageData(0)->resident);

  const struct {
    const char* before;
    const gxTexture* stage;
  } cases[] = {{"an empty stage", nullptr}, {"another texture", &green}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Draw([&] {
      group.Unload();
      group.Load(region);
      device->SetTexture(0, c.stage);
      device->SetStateBlock(block);
      device->RenderRect(Corner(100, 100, 0xFFFFFFFF, 0.0f, 0.0f), Corner(164, 164, 0xFFFFFFFF, 1.0f, 1.0f));
      device->SetTexture(0, &green);
      device->RenderRect(Corner(200, 100, 0xFFFFFFFF, 0.0f, 0.0f), Corner(264, 164, 0xFFFFFFFF, 1.0f, 1.0f));
      device->SetTexture(0, nullptr);
      device->RenderRect(Corner(300, 100, 0xFF808080, 0.0f, 0.0f), Corner(364, 164, 0xFF808080, 1.0f, 1.0f));
    });
    Save("state-block-group-texture");
    EXPECT_EQ(At(132, 110), 0x0000FFu) << "the top half: red";
    EXPECT_EQ(At(132, 154), 0xFF0000u) << "the bottom half: blue";
    EXPECT_EQ(At(232, 132), 0x00FF00u) << "a texture set after the block";
    EXPECT_EQ(At(332, 132), 0x808080u) << "an emptied stage: flat";
    EXPECT_EQ(At(96, 132), kGrey);
  }
  group.Unload();
  device->DeleteStateBlock(block);
  group.ReleaseCapture();
  device->DeleteTextureGroupRegion(region);
}

// A textured strip written straight into the primitive builder samples its texture where its coordinates
// say: a square five units ahead, coordinates (0, 0) at its top left to (1, 1) at its bottom right, over a
// texture red above and blue below, is red down to its middle and blue from there, right up to its edges (no
// row of the other half wrapped in at the top or the bottom), whichever way across.
TEST_F(DrawingScreenshot, ATexturedStripThroughTheBuilderSamplesItsTextureWhereItsCoordinatesSay) {
  gxTexturePS2 halves(8, 8, 32);
  FillHalves(halves, 0xFFFF0000, 0xFF0000FF);
  Draw([&] {
    device->SetTexture(0, &halves);
    device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
    gxRenderDevicePrimitive* builder = device->GetPrimitiveRenderer();
    ASSERT_NE(builder, nullptr);
    builder->PrimitiveStartTriStripSet();
    builder->PrimitiveStartTriStrip();
    builder->PrimitiveAddTriStripVertex(-1, 1, 5, 0xFFFFFFFF, 0, 0);
    builder->PrimitiveAddTriStripVertex(1, 1, 5, 0xFFFFFFFF, 1, 0);
    builder->PrimitiveAddTriStripVertex(-1, -1, 5, 0xFFFFFFFF, 0, 1);
    builder->PrimitiveAddTriStripVertex(1, -1, 5, 0xFFFFFFFF, 1, 1);
    builder->PrimitiveEndTriStripSet();
    device->SetTexture(0, nullptr);
  });
  Save("builder-textured-strip");
  // The square covers x 256 to 383 and y 160 to 287; the halves meet at y 224.
  const auto red = [](std::uint32_t c) { return (c & 0xFF) > 0xC0 && (c >> 16 & 0xFF) < 0x40; };
  const auto blue = [](std::uint32_t c) { return (c & 0xFF) < 0x40 && (c >> 16 & 0xFF) > 0xC0; };
  for (int x : {258, 290, 320, 350, 381}) {
    SCOPED_TRACE(x);
    for (int y : {161, 166, 180, 200, 218}) EXPECT_TRUE(red(At(x, y))) << y << ": " << std::hex << At(x, y);
    for (int y : {230, 250, 270, 282, 286}) EXPECT_TRUE(blue(At(x, y))) << y << ": " << std::hex << At(x, y);
  }
  EXPECT_EQ(At(254, 200), kGrey);
  EXPECT_EQ(At(320, 289), kGrey);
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

// Long primitives cut into VU1 batches: a disc as one fan, a ring as one strip (through the temporary client and
// through the streaming builder) and the disc's sectors as a triangle list, each long enough to fill one to four
// batches, placed off the centre of the frame, turned in its plane and tilted out of it, drawn with clipping off
// and on. Every triangle the primitive stands for must show at a pixel well inside it, those past the first
// batch's seam above all.
struct SeamDisc {
  float centre[3];
  float tiltX, tiltY;  // radians the disc's plane is turned about the camera's x and y axes
  float turn;          // radians the first rim point lies round from the plane's first axis
  float radius;
};

// A point of the disc's plane at `r` and angle `a` from its first axis.
std::array<float, 3> SeamDiscPoint(const SeamDisc& d, float r, float a) {
  const float cx = std::cos(d.tiltX), sx = std::sin(d.tiltX), cy = std::cos(d.tiltY), sy = std::sin(d.tiltY);
  // The plane's axes: x turned about y, then y turned about x.
  const float u[3] = {cy, 0.0f, -sy};
  const float v[3] = {sx * sy, cx, sx * cy};
  const float c = r * std::cos(a + d.turn), s = r * std::sin(a + d.turn);
  return {d.centre[0] + c * u[0] + s * v[0], d.centre[1] + c * u[1] + s * v[1], d.centre[2] + c * u[2] + s * v[2]};
}

enum class SeamShape { Fan, Strip, FastStrip, List };

struct SeamPrimitive {
  gxRenderPrimitiveType type;
  std::vector<gxPrimitiveVertex> vertices;
  std::vector<std::array<std::array<float, 3>, 3>> triangles;  // what it must draw
};

// `sectors` round the disc, the last rim point a copy of the first; the ring's inner edge at half the radius.
SeamPrimitive MakeSeamPrimitive(SeamShape shape, const SeamDisc& d, int sectors, std::uint32_t colour) {
  constexpr float kTwoPi = 6.28318530718f;
  SeamPrimitive p;
  std::vector<std::array<float, 3>> rim, inner;
  for (int k = 0; k <= sectors; ++k) {
    const float a = kTwoPi * static_cast<float>(k % sectors) / static_cast<float>(sectors);
    rim.push_back(SeamDiscPoint(d, d.radius, a));
    inner.push_back(SeamDiscPoint(d, 0.5f * d.radius, a));
  }
  const std::array<float, 3> centre = {d.centre[0], d.centre[1], d.centre[2]};
  auto add = [&](const std::array<float, 3>& q) { p.vertices.push_back({q[0], q[1], q[2], colour, 0.0f, 0.0f}); };
  switch (shape) {
    case SeamShape::Fan:
      p.type = gxRenderPrimitiveType_TriangleFan;
      add(centre);
      for (const auto& q : rim) add(q);
      for (int k = 0; k < sectors; ++k) p.triangles.push_back({centre, rim[k], rim[k + 1]});
      break;
    case SeamShape::Strip:
    case SeamShape::FastStrip:
      p.type = gxRenderPrimitiveType_TriangleStrip;
      for (int k = 0; k <= sectors; ++k) {
        add(inner[k]);
        add(rim[k]);
      }
      for (int k = 0; k < sectors; ++k) {
        p.triangles.push_back({inner[k], rim[k], inner[k + 1]});
        p.triangles.push_back({rim[k], inner[k + 1], rim[k + 1]});
      }
      break;
    case SeamShape::List:
      p.type = gxRenderPrimitiveType_TriangleList;
      for (int k = 0; k < sectors; ++k) {
        p.triangles.push_back({centre, rim[k], rim[k + 1]});
        for (const auto& q : p.triangles.back()) add(q);
      }
      break;
  }
  return p;
}

// Pixels well inside the projected triangle: its incentre and the points halfway from there to each corner
// (a triangle drawn round a wrong corner misses some of them), and the incentre's distance from the edges.
std::pair<std::vector<std::array<int, 2>>, float> SeamTriangleInside(const std::array<std::array<float, 3>, 3>& t) {
  float x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    x[i] = 320.0f + 320.0f * t[i][0] / t[i][2];
    y[i] = 224.0f - 320.0f * t[i][1] / t[i][2];
  }
  float side[3];  // side i is opposite corner i
  for (int i = 0; i < 3; ++i) side[i] = std::hypot(x[(i + 1) % 3] - x[(i + 2) % 3], y[(i + 1) % 3] - y[(i + 2) % 3]);
  const float perimeter = side[0] + side[1] + side[2];
  const float ix = (side[0] * x[0] + side[1] * x[1] + side[2] * x[2]) / perimeter;
  const float iy = (side[0] * y[0] + side[1] * y[1] + side[2] * y[2]) / perimeter;
  const float area = 0.5f * std::fabs((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
  auto pixel = [](float px, float py) {
    return std::array<int, 2>{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
  };
  std::vector<std::array<int, 2>> inside = {pixel(ix, iy)};
  for (int i = 0; i < 3; ++i) inside.push_back(pixel(0.5f * (ix + x[i]), 0.5f * (iy + y[i])));
  return {inside, 2.0f * area / perimeter};
}

TEST_F(DrawingScreenshot, PrimitivesLongerThanABatchDrawEveryTriangleOnBothSidesOfEachSeam) {
  struct Case {
    const char* name;
    SeamShape shape;
    int sectors;
    SeamDisc disc;
    std::uint32_t drawn;  // the colour read back (the arrays' five bits, the builder's eight, the halved value)
  };
  const Case cases[] = {
      // A fan one vertex past a batch (its last sector alone in the second), of two batches and of three.
      {"fan 29", SeamShape::Fan, 27, {{0.6f, 0.3f, 5.0f}, 0.6f, 0.0f, 0.3f, 1.8f}, 0xFF0000},
      {"fan 40", SeamShape::Fan, 38, {{-0.7f, 0.4f, 5.0f}, 0.5f, -0.6f, 1.1f, 1.9f}, 0xFF0000},
      {"fan 60", SeamShape::Fan, 58, {{0.9f, -0.5f, 6.0f}, -0.4f, 0.7f, 2.0f, 2.6f}, 0xFF0000},
      // Cut by the frame's left edge: with clipping on, the clipped sectors go out as polygons of their own.
      {"fan 60 at the edge", SeamShape::Fan, 58, {{-4.8f, 0.2f, 5.0f}, 0.3f, 0.4f, 0.7f, 2.4f}, 0xFF0000},
      {"strip 42", SeamShape::Strip, 20, {{0.5f, 0.2f, 5.0f}, 0.5f, 0.3f, 0.4f, 2.0f}, 0xEF0000},
      {"strip 82", SeamShape::Strip, 40, {{-0.6f, -0.3f, 6.0f}, -0.3f, -0.5f, 1.3f, 2.8f}, 0xEF0000},
      {"fast strip 42", SeamShape::FastStrip, 20, {{0.5f, 0.2f, 5.0f}, 0.5f, 0.3f, 0.4f, 2.0f}, 0xFD0000},
      {"fast strip 82", SeamShape::FastStrip, 40, {{-0.6f, -0.3f, 6.0f}, -0.3f, -0.5f, 1.3f, 2.8f}, 0xFD0000},
      {"list of 24", SeamShape::List, 24, {{0.4f, -0.2f, 5.0f}, 0.6f, -0.4f, 0.9f, 1.9f}, 0xFF0000},
  };
  for (const Case& c : cases) {
    for (const bool clip : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (clip ? ", clipped" : ""));
      const SeamPrimitive p = MakeSeamPrimitive(c.shape, c.disc, c.sectors, 0xFF0000FF);
      g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip = c.shape == SeamShape::FastStrip;
      Draw([&] {
        device->SetRenderStateClipStatus(clip ? 0x20 : 0);
        device->RenderPrimitive(p.type, p.vertices.data(), static_cast<int>(p.vertices.size()));
        device->SetRenderStateClipStatus(0);
      });
      g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip = false;
      int seen = 0;
      for (std::size_t t = 0; t < p.triangles.size(); ++t) {
        const auto [inside, margin] = SeamTriangleInside(p.triangles[t]);
        // Every triangle wide enough that its inside pixels are its own, whatever the rounding.
        ASSERT_GE(margin, 3.0f) << "triangle " << t;
        for (const auto& pixel : inside) {
          if (pixel[0] < 0 || pixel[0] >= 640 || pixel[1] < 0 || pixel[1] >= 448) continue;
          ++seen;
          EXPECT_EQ(At(pixel[0], pixel[1]), c.drawn) << "triangle " << t << " at " << pixel[0] << ", " << pixel[1];
        }
      }
      EXPECT_GE(seen, static_cast<int>(p.triangles.size()));
      // Nothing beyond the rim, and the ring's hole left open.
      for (int k = 0; k < c.sectors; k += 3) {
        const float a = 6.28318530718f * (static_cast<float>(k) + 0.5f) / static_cast<float>(c.sectors);
        const auto out = SeamDiscPoint(c.disc, 1.15f * c.disc.radius, a);
        const auto outPixel = tsSquareCameraPixel(out[0], out[1], out[2]);
        if (outPixel[0] >= 0 && outPixel[0] < 640 && outPixel[1] >= 0 && outPixel[1] < 448) {
          EXPECT_EQ(At(outPixel[0], outPixel[1]), kGrey) << "outside sector " << k;
        }
        if (c.shape != SeamShape::Strip && c.shape != SeamShape::FastStrip) continue;
        const auto hole = SeamDiscPoint(c.disc, 0.3f * c.disc.radius, a);
        const auto holePixel = tsSquareCameraPixel(hole[0], hole[1], hole[2]);
        EXPECT_EQ(At(holePixel[0], holePixel[1]), kGrey) << "hole at sector " << k;
      }
    }
  }
}

}  // namespace drawingScreenshot
