// The console fog pass on the console device and the GS: every pixel takes the fog of its own depth, read
// through the depth buffer's green byte, whatever the frame's pixel scale (a field drawn into half the height
// keeps the scale 0.5 on its target), and the scene fog builds its table from the projection the scene
// display set.
#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFog.h"
#include "graphics/scene/GX_SceneFogPS2.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "graphics/scene/GX_VertexSet.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_SceneScreenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr std::uint32_t kPsmCT32 = 0x00;
constexpr std::uint32_t kPsmZ24 = 0x31;
constexpr std::uint32_t kFrameColour = 0x80204060;  // alpha set: the edge colour's draw leaves the pixel alone
constexpr std::uint32_t kFogColour = 0x00A0C0E0;    // 0xBBGGRR as the frame holds it

// Depth entries below 128 stand for full fog, the rest for none.
bool Fogged(int entry) {
  return entry < 128;
}

// A checkerboard of 16-pixel squares of two depth entries, a fogged one and a clear one, each square's
// depth also varying in its low byte so that only the green byte decides.
int EntryAt(int x, int y) {
  return ((x / 16) + (y / 16)) % 2 == 0 ? 0x20 + (y % 7) : 0xE0 + (x % 5);
}

class FogPass : public SceneScreenshot {
 protected:
  // The GS registers' shadow and the projection's depth terms outlive the device: put back as it was for the tests that follow.
  void SetUp() override {
    std::copy(g_ps2GSRegisterArray, g_ps2GSRegisterArray + gxPS2_GSRegisterCount, m_savedRegisters.begin());
    m_savedProjection = g_ps2TransformState;
    SceneScreenshot::SetUp();
    g_hackDisableClear = true;
  }
  void TearDown() override {
    g_hackDisableClear = false;
    SceneScreenshot::TearDown();
    std::copy(m_savedRegisters.begin(), m_savedRegisters.end(), g_ps2GSRegisterArray);
    g_ps2TransformState = m_savedProjection;
  }

  // A cube of half size 0.5 in vertex colours (its face towards the camera green) at (distance, y, 0).
  void AddCube(float distance, float y) {
    const Cube cube = MakeCube(0.0f, 0.0f, 0.0f, 0.5f);
    const int count = static_cast<int>(cube.positions.size());
    gxVertexSet* vertices = device->CreateVertexSet(count, gxVertexSet::kPosition | gxVertexSet::kColor);
    gxVertexIteratorGroup g(*vertices, gxVertexSet::kAccessWrite);
    for (int i = 0; i < count; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      g.position[i] = mlVector3D(cube.positions[k].x, cube.positions[k].y, cube.positions[k].z);
      g.color[i] = cube.colours[k];
    }
    vertices->Unlock();
    auto* faces = new gxFaceSet(gxFaceSet::kTriangleStrips, cube.strips.data(), static_cast<int>(cube.strips.size()));
    auto* mesh = new gxMeshSurface(vertices, faces);
    device->DeleteVertexSet(vertices);
    mesh->SetPosition(mlVector3D(distance, y, 0.0f));
    mesh->SetParent(scene.get(), gxSceneNode::kLastChild);
  }

  // One frame: the frame buffer and its depth buffer filled, then the fog pass drawn with the target at
  // `pixelScale`.
  void DrawPass(const mlVector2D& pixelScale) {
    unsigned int table[gxxSceneFog_PS2::kTableSize];
    // The GS's colour order (red low) in the table's colour, as the palette takes it.
    const unsigned int colour = ((kFogColour & 0xFF) << 16) | (kFogColour & 0xFF00) | ((kFogColour >> 16) & 0xFF);
    for (int i = 0; i < gxxSceneFog_PS2::kTableSize; ++i)
      table[i] = (Fogged(i) ? 0xFFu << 24 : 0u) | colour;
    gxxSceneFog_PS2 fog;
    device->BeginFrame();
    gxRenderSurface* target = device->GetRenderTarget();
    gxDepthBuffer* depth = target->GetDepthBuffer();
    ASSERT_NE(depth, nullptr);
    s_target = target->GetMemoryRange().start / 256;
    const auto depthBlock = static_cast<std::uint32_t>(depth->GetMemoryRange().start / 256);
    for (int y = 0; y < 448; ++y)
      for (int x = 0; x < 640; ++x) {
        platform::gs::WriteLocalPixel(kPsmCT32, static_cast<std::uint32_t>(s_target), 10, x, y, kFrameColour);
        platform::gs::WriteLocalPixel(kPsmZ24, depthBlock, 10, x, y,
                                      static_cast<std::uint32_t>(EntryAt(x, y) << 8 | (x * 3 + y) % 256));
      }
    const mlVector2D saved = target->GetPixelScale();
    target->SetPixelScale(pixelScale);
    target->BeginFrame();
    fog.SetTextureBuffer(depth);
    fog.SetFogTable(table);
    fog.Render(false);
    target->SetPixelScale(saved);
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }

 private:
  std::array<std::uint64_t, gxPS2_GSRegisterCount> m_savedRegisters{};
  gxPS2TransformState m_savedProjection{};
};

TEST_F(FogPass, EveryPixelTakesTheFogOfItsOwnDepthAtEitherPixelScale) {
  // Whole frames, and fields drawn into half the height: both halves of the frame are fogged, each line by
  // its own depth (a pass over half the height fogs every other line of the shown picture).
  for (const mlVector2D scale : {mlVector2D(1.0f, 1.0f), mlVector2D(1.0f, 0.5f)}) {
    DrawPass(scale);
    int wrong = 0;
    for (int y = 0; y < 448; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::uint32_t expected = Fogged(EntryAt(x, y)) ? kFogColour : (kFrameColour & 0xFFFFFF);
        if (At({x, y}) != expected && wrong++ < 5)
          ADD_FAILURE() << "scale " << scale.y << " (" << x << ", " << y << "): " << std::hex << At({x, y})
                        << " not " << expected;
      }
    EXPECT_EQ(wrong, 0) << "scale " << scale.y;
  }
}

// A scene display sets the projection; the scene fog builds its table for that projection's depths: a cube
// inside the fog's start keeps its colour, one near the far end takes most of the fog, and the empty
// background (depth cleared to the farthest) the whole fog colour.
TEST_F(FogPass, TheSceneFogFogsByDistanceUnderTheDisplaysProjection) {
  g_hackDisableClear = false;
  auto* camera = new gxCamera;
  camera->SetFieldOfView(90.0f);
  camera->SetClipRange(0.1f, 100.0f);
  camera->SetParent(scene.get(), gxSceneNode::kLastChild);
  display->SetCamera(camera);
  gxSceneFog* fog = scene->GetEnvironment()->GetFog();
  fog->SetType(gxFogType_Linear);
  fog->SetColor(gxColor(1.0f, 1.0f, 1.0f, 0.0f));
  fog->SetVisibility(100.0f);
  fog->SetFogNearRatio(0.3f);
  fog->SetFogRenderMode(0, gxFogRenderMode_Fog);
  struct Case {
    float distance;
    float y;
  } cubes[] = {{30.0f, 0.0f}, {80.0f, 4.0f}};
  for (const Case& c : cubes) AddCube(c.distance, c.y);
  gxSceneOptimiser::OptimiseTree(scene.get(), 0x2 | 0x1);
  RenderView();
  // The depth of entry i lies at scale / (256 i - offset), from the display's projection.
  EXPECT_GT(g_ps2TransformState.depthBufferScale, 0.0f);
  const std::uint32_t nearCube = At(Screen(29.5f, 0.0f, 0.0f));
  const std::uint32_t farCube = At(Screen(79.5f, 4.0f, 0.0f));
  // The cubes' near faces are green (0x008000): by a linear fog from 30 to 100, the first keeps its colour,
  // the second is fogged about (80 - 30) / 70 of the way to white.
  EXPECT_EQ(nearCube, 0x008000u);
  EXPECT_EQ(farCube, 0xB9DCB9u) << std::hex << farCube;
  EXPECT_EQ(At({5, 5}), 0xFFFFFFu);
  EXPECT_EQ(At({634, 442}), 0xFFFFFFu);
  fog->SetType(gxFogType_None);
}

}  // namespace
