// A cube drawn the whole way: permanent packet, DMA, VIF1, the renderer and its shaders on VU1, GIF, GS.
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "platform/host/HOST_PngWriter.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"
#include "tests/support/TS_RenderDeviceState.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kBackground = 0xFF404040;

// A unit cube's six faces as strips of four, the hidden ones first (there is no depth buffer): back, right,
// top, then left, bottom, front as seen from the origin by a cube up and to the right.
struct Cube {
  std::vector<mlVector4D> positions;
  std::vector<mlVector4D> normals;
  std::vector<gxColor> colours;
  std::vector<unsigned short> strips;
};

Cube MakeCube(float cx, float cy, float cz, float half) {
  struct Face {
    float n[3];
    gxColor colour;
  };
  const Face faces[] = {
      {{0, 0, 1}, gxColor(1, 1, 0, 1)},  {{1, 0, 0}, gxColor(0, 1, 1, 1)},  {{0, 1, 0}, gxColor(1, 0, 1, 1)},
      {{-1, 0, 0}, gxColor(0, 1, 0, 1)}, {{0, -1, 0}, gxColor(0, 0, 1, 1)}, {{0, 0, -1}, gxColor(1, 0, 0, 1)},
  };
  Cube cube;
  for (const Face& f : faces) {
    // Two axes across the face.
    const int axis = f.n[0] != 0 ? 0 : f.n[1] != 0 ? 1 : 2;
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    cube.strips.push_back(4);
    for (const auto& [su, sv] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
      float p[3] = {cx, cy, cz};
      p[axis] += f.n[axis] * half;
      p[u] += static_cast<float>(su) * half;
      p[v] += static_cast<float>(sv) * half;
      cube.strips.push_back(static_cast<unsigned short>(cube.positions.size()));
      cube.positions.emplace_back(p[0], p[1], p[2], 1.0f);
      cube.normals.emplace_back(f.n[0], f.n[1], f.n[2], 0.0f);
      cube.colours.push_back(f.colour);
    }
  }
  return cube;
}

class CubeScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetRenderDeviceState();
    gxShaderManager::Startup();
    // The device's own scheme: 32-bit 640 x 448 frame buffers drawn in turn.
    g_gxPS2_easyDualFieldEnabled = false;
    device = std::make_unique<gxRenderDevicePS2>();
    device->SetRenderState(gxRenderState_FrontBufferFormat, 4);
    device->SetRenderState(gxRenderState_BackBufferFormat, 4);
    device->Startup();
    lowMemory.Install();
    device->SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(kBackground));
    device->BeginFrame();
    device->EndFrame();
  }
  void TearDown() override {
    device->Shutdown();
    device.reset();
    g_gxPS2_easyDualFieldEnabled = true;
    gxShaderManager::Shutdown();
    tsResetPlatform();
  }

  // One frame drawing the client under a 90-degree camera with square pixels, then the frame that shows it.
  void Draw(gxMicrocodeClient& client, int vertexFormat, bool clip) {
    device->BeginFrame();
    SetCamera();
    g_ps2ProjectionToDevice_ScaleX = 320.0f;
    g_ps2ProjectionToDevice_ScaleY = 224.0f;
    g_ps2ProjectionToDevice_OffsetX = 2048.0f;
    g_ps2ProjectionToDevice_OffsetY = 2048.0f;
    SetupSonyCameraContext();
    gxPS2Internal_SetModelToCamera(mlMatrix4x4Identity, mlMatrix4x4Identity);
    LoadMicrocodeContext();
    device->SetRenderStateClipStatus(clip ? 0x20 : 0);
    gxShaderManager::PrepareDraw(
        g_defaultShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(vertexFormat)));
    client.Render();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  // In a frame: its frame buffer noted, a 90-degree camera with square pixels seeing from 1 to 100.
  void SetCamera() {
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    g_ps2CurrentTanHalfFOV = 1.0f;
    g_ps2CurrentAspectRatio = 448.0f / 640.0f;
    g_ps2CurrentNearClip = 1.0f;
    g_ps2CurrentFarClip = 100.0f;
  }
  // Where a camera-space point lands on the 640 x 448 frame.
  static std::array<int, 2> Pixel(float x, float y, float z) {
    return {static_cast<int>(std::lround(320.0f + 320.0f * x / z)),
            static_cast<int>(std::lround(224.0f - 320.0f * y / z))};
  }
  static std::uint32_t At(std::array<int, 2> p) {
    return platform::gs::ReadLocalPixel(0, static_cast<std::uint32_t>(s_target), 10, p[0], p[1]) & 0xFFFFFF;
  }
  // With ROBOTS_CUBE_SCREENSHOT set, the last frame drawn is written as PNG to <that prefix><name>.png.
  static void Save(const char* name) {
    const char* prefix = std::getenv("ROBOTS_CUBE_SCREENSHOT");
    if (prefix == nullptr) return;
    platform::gs::Picture picture;
    picture.width = 640;
    picture.height = 448;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(At({x, y}));
    platform::host::PngWriter::Write((std::string(prefix) + name + ".png").c_str(), picture);
  }
  // The first block of the frame buffer the last Draw drew into.
  static inline int s_target = 0;

  std::unique_ptr<gxRenderDevicePS2> device;
  tsLowMemoryTextureNotify lowMemory;
};

TEST_F(CubeScreenshot, EachVisibleFaceShowsItsColour) {
  const Cube cube = MakeCube(1.5f, 1.0f, 5.0f, 0.5f);
  gxMicrocodeClientPermanent client(4, false, false, true, false, cube.strips.data(),
                                    static_cast<int>(cube.strips.size()), 0, cube.positions.data(), cube.colours.data(),
                                    nullptr, nullptr, nullptr);
  Draw(client, 3, false);
  Save("coloured");
  EXPECT_EQ(At(Pixel(1.5f, 1.0f, 4.5f)), 0x000080u);  // front: red
  EXPECT_EQ(At(Pixel(1.0f, 1.0f, 5.0f)), 0x008000u);  // left: green
  EXPECT_EQ(At(Pixel(1.5f, 0.5f, 5.0f)), 0x800000u);  // bottom: blue
  EXPECT_EQ(At({100, 100}), kBackground & 0xFFFFFF);
}

TEST_F(CubeScreenshot, LitFacesFollowTheLight) {
  const Cube cube = MakeCube(1.5f, 1.0f, 5.0f, 0.5f);
  gxMicrocodeClientPermanent client(4, false, true, false, false, cube.strips.data(),
                                    static_cast<int>(cube.strips.size()), 0, cube.positions.data(), nullptr,
                                    cube.normals.data(), nullptr, nullptr);
  g_materialState = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  g_lightState.cameraDirection = mlVector4D(0.0f, 0.0f, -1.0f, 0.0f);
  g_lightState.colour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  g_lightState.lightScale = 1.0f;
  g_lightState.ambientScale = 0.25f;
  Draw(client, 6, false);
  Save("lit");
  // Facing the light: ambient and diffuse; sideways: ambient only.
  EXPECT_EQ(At(Pixel(1.5f, 1.0f, 4.5f)), 0xA0A0A0u);
  EXPECT_EQ(At(Pixel(1.0f, 1.0f, 5.0f)), 0x202020u);
}

TEST_F(CubeScreenshot, ATurnedCubeLitThroughTheDeviceTransforms) {
  // A unit cube at the model's origin, turned 20 degrees about y and set 5 in front of the camera: its front,
  // left and bottom faces show.
  const Cube cube = MakeCube(0.0f, 0.0f, 0.0f, 0.5f);
  gxMicrocodeClientPermanent client(4, false, true, false, false, cube.strips.data(),
                                    static_cast<int>(cube.strips.size()), 0, cube.positions.data(), nullptr,
                                    cube.normals.data(), nullptr, nullptr);
  const float c = std::cos(-0.349066f);
  const float s = std::sin(-0.349066f);
  const mlMatrix4x4 modelToCamera(mlVector4D(c, 0.0f, -s, 0.0f), mlVector4D(0.0f, 1.0f, 0.0f, 0.0f),
                                  mlVector4D(s, 0.0f, c, 0.0f), mlVector4D(1.5f, 1.0f, 5.0f, 1.0f));
  const mlMatrix4x4 perspective(mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), mlVector4D(0.0f, 1.0f / 0.7f, 0.0f, 0.0f),
                                mlVector4D(0.0f, 0.0f, 1.0f, 1.0f), mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
  device->BeginFrame();
  SetCamera();
  device->SetViewport(gxDeviceViewport{0, 0, 640, 448, kBackground, 0, 0.0f, 1.0f});
  device->SetTransform(gxRenderTransformState_CameraToProjection, perspective);
  device->SetLight(0, gxDeviceLight{2, mlVector3D(0.0f, 0.0f, 1.0f), gxColor(1.0f, 1.0f, 1.0f, 1.0f)});
  device->SetTransform(gxRenderTransformState_WorldToCamera, mlMatrix4x4Identity);
  device->SetRenderValue(gxRenderValue_AmbientScale, 0.25f);
  device->SetRenderValue(gxRenderValue_LightScale, 1.0f);
  device->SetMaterial(gxMaterialDefault);
  device->SetTransform(gxRenderTransformState_ModelToCamera, modelToCamera);
  device->SetRenderStateClipStatus(0);
  gxShaderManager::PrepareDraw(g_defaultShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(6)));
  client.Render();
  device->EndFrame();
  device->BeginFrame();
  device->EndFrame();
  Save("turned");
  // Each face: 128 x (ambient 0.25 + the cosine between its turned normal and the light).
  struct Face {
    mlVector4D normal;
    int shade;
  };
  const Face faces[] = {{mlVector4D(0.0f, 0.0f, -1.0f, 0.0f), 32 + static_cast<int>(128.0f * c)},
                        {mlVector4D(-1.0f, 0.0f, 0.0f, 0.0f), 32 + static_cast<int>(128.0f * -s)},
                        {mlVector4D(0.0f, -1.0f, 0.0f, 0.0f), 32}};
  const float scale = g_ps2ProjectionToDevice_ScaleX;
  for (const Face& f : faces) {
    const mlVector4D centre =
        modelToCamera.TransformVector(mlVector4D(0.5f * f.normal.x, 0.5f * f.normal.y, 0.5f * f.normal.z, 1.0f));
    const std::array<int, 2> p = {static_cast<int>(std::lround(320.0f + scale * centre.x / centre.z)),
                                  static_cast<int>(std::lround(224.0f - scale * centre.y / centre.z))};
    const std::uint32_t colour = At(p);
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>((colour >> shift) & 0xFF), f.shade, 2) << f.normal.x << f.normal.y << f.normal.z;
    }
  }
  EXPECT_EQ(At({100, 100}), kBackground & 0xFFFFFF);
}

TEST_F(CubeScreenshot, ACubeThroughTheNearPlaneIsClippedNotWrapped) {
  // From z = -0.5 (behind the camera) to 1.5, right of the view axis.
  const Cube cube = MakeCube(1.5f, 0.0f, 0.5f, 1.0f);
  gxMicrocodeClientPermanent client(4, false, false, true, false, cube.strips.data(),
                                    static_cast<int>(cube.strips.size()), 0, cube.positions.data(), cube.colours.data(),
                                    nullptr, nullptr, nullptr);
  Draw(client, 3, true);
  Save("clipped");
  // The part beyond the near plane fills the right; nothing reaches the left.
  EXPECT_NE(At({600, 224}), kBackground & 0xFFFFFF);
  for (int x : {20, 150, 300}) EXPECT_EQ(At({x, 224}), kBackground & 0xFFFFFF) << x;
  // Drawn without clipping the vertices behind the camera wrap across the screen.
  Draw(client, 3, false);
  bool wrapped = false;
  for (int x : {20, 150, 300}) wrapped = wrapped || At({x, 224}) != (kBackground & 0xFFFFFF);
  EXPECT_TRUE(wrapped);
}

}  // namespace
