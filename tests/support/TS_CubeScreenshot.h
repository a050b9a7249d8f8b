// A unit cube in colours and the console device started for drawing it: a frame under a 90-degree camera
// with square pixels, then the frame that shows it, and the pixels of the frame buffer it went to.
// Header-only.
#pragma once
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2RenderStates.h"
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
#include "tests/support/TS_SquareCamera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr std::uint32_t kBackground = 0xFF404040;
inline constexpr unsigned long kScanmskRegister = 0x22;

// A unit cube's six faces as strips of four, the hidden ones first (there is no depth buffer): back, right,
// top, then left, bottom, front as seen from the origin by a cube up and to the right.
struct Cube {
  std::vector<mlVector4D> positions;
  std::vector<mlVector4D> normals;
  std::vector<gxColor> colours;
  std::vector<unsigned short> strips;
};

inline Cube MakeCube(float cx, float cy, float cz, float half) {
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
    // The frames drawn changed the device's process-wide state (single-field frame-rate control among it).
    tsResetRenderDeviceState();
  }

  // One frame drawing the client under a 90-degree camera with square pixels, then the frame that shows it.
  void Draw(gxMicrocodeClient& client, int vertexFormat, bool clip) {
    DrawWith(vertexFormat, clip, [&client] { client.Render(); });
  }
  // The same frame with `draw` in place of the client's call.
  void DrawWith(int vertexFormat, bool clip, const std::function<void()>& draw) {
    DrawBlockWith(g_defaultShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(vertexFormat)), clip,
                  mlMatrix4x4Identity, draw);
  }
  // The client through the shader block, camera 2 being camera 1 times `camera2`.
  void DrawBlock(gxMicrocodeClient& client, unsigned int block, bool clip,
                 const mlMatrix4x4& camera2 = mlMatrix4x4Identity) {
    DrawBlockWith(block, clip, camera2, [&client] { client.Render(); });
  }
  void DrawBlockWith(unsigned int block, bool clip, const mlMatrix4x4& camera2, const std::function<void()>& draw) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    tsLoadSquareCamera(camera2);
    device->SetRenderStateClipStatus(clip ? 0x20 : 0);
    gxShaderManager::PrepareDraw(block);
    draw();
    // Every line drawn again, as the device's 2-D drawing leaves it.
    SetGSRegister(kScanmskRegister, 0);
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  // In a frame: its frame buffer noted, a 90-degree camera with square pixels seeing from 1 to 100, for
  // tests that then set the device's own transforms.
  void SetCamera() {
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    g_ps2CurrentTanHalfFOV = 1.0f;
    g_ps2CurrentAspectRatio = 448.0f / 640.0f;
    g_ps2CurrentNearClip = 1.0f;
    g_ps2CurrentFarClip = 100.0f;
  }
  // Where a camera-space point lands on the 640 x 448 frame.
  static std::array<int, 2> Pixel(float x, float y, float z) { return tsSquareCameraPixel(x, y, z); }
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
