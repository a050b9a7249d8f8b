// Fixtures of the sprite and quad drawing tests: a camera and its rendering information (the camera looks
// along +x with y to its left and z up, from a point of the test's choosing); a recording device that keeps
// both the strips given to its primitive batcher and the primitives drawn; and the console device drawing
// into the host GS under a camera at the origin, with world points mapped to pixels. Header-only.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Transform.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_VertexCaptureDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tsSprites {

// A camera at `at` looking along +x, and the rendering information of its view (current while it lives).
class View {
 public:
  explicit View(const mlVector3D& at = mlVector3D(0.0f, 0.0f, 0.0f)) {
    camera = new gxCamera;
    camera->SetParent(&scene, gxSceneNode::kLastChild);
    camera->SetFieldOfView(90.0f);
    camera->SetClipRange(1.0f, 100.0f);
    mlTransform transform;
    transform.SetTranslation(at);
    camera->SetLocalToParentTransform(transform);
    display.SetViewport(&viewport);
    display.SetCamera(camera);
    info = std::make_unique<gmRenderingInfo>(display, nullptr, 0);
  }
  ~View() { info.reset(); }
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  gxScene scene;
  gxCamera* camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxSceneDisplay display;
  std::unique_ptr<gmRenderingInfo> info;
};

// The recording device whose batcher keeps every strip it is given, one entry a strip, with the strip set
// each belongs to; RenderPrimitive calls are kept as the vertex capture device keeps them.
class StripDevice : public ts::VertexCaptureDevice {
 public:
  class Batcher : public gxRenderDevicePrimitive {
   public:
    explicit Batcher(StripDevice& device) : m_device(device) {}
    void PrimitiveStartTriStripSet() override { ++m_device.sets; }
    void PrimitiveStartTriStrip() override { m_device.strips.emplace_back(); }
    void PrimitiveAddTriStripVertex(float x, float y, float z, unsigned int colour, float u, float v) override {
      m_device.strips.back().push_back({x, y, z, colour, u, v});
    }
    void PrimitiveEndTriStripSet() override {}

   private:
    StripDevice& m_device;
  };

  StripDevice() {
    displayModeInfo.width = 640;
    displayModeInfo.height = 448;
    displayModeInfo.pixelAspectRatio = 1.0f;
    primitiveRendererAnswer = &batcher;
  }
  // A block to hand out, so that making it current shows in the calls.
  void* CreateStateBlock() override {
    tsRecordingDevice::CreateStateBlock();
    return &stateBlock;
  }
  std::vector<std::vector<gxPrimitiveVertex>> strips;
  int stateBlock = 0;
  int sets = 0;
  Batcher batcher{*this};
};

inline mlVector3D At(const gxPrimitiveVertex& v) {
  return mlVector3D(v.x, v.y, v.z);
}
// Exactly the same point.
inline bool Same(const mlVector3D& a, const mlVector3D& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The console device and the host GS, drawing under the view of a camera at the origin looking along +x:
// a world point (x ahead, y left, z up) lands where the square camera puts (-y, z, x).
class Picture : public CubeScreenshot {
 protected:
  void SetUp() override {
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    CubeScreenshot::SetUp();
    view = std::make_unique<View>();
  }
  void TearDown() override {
    view.reset();
    CubeScreenshot::TearDown();
  }
  // One frame running `draw` with the world seen through the view, then the frame that shows it.
  template <typename Draw>
  void Frame(Draw draw) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    tsSetSquareCamera();
    const mlMatrix4x4 worldToCamera(view->info->GetWorldToCameraFrustumSpace());
    gxPS2Internal_SetModelToCamera(worldToCamera, worldToCamera);
    LoadMicrocodeContext();
    draw();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  static std::array<int, 2> PixelOf(const mlVector3D& w) { return tsSquareCameraPixel(-w.y, w.z, w.x); }
  static std::uint32_t AtWorld(const mlVector3D& w) { return At(PixelOf(w)); }
  // Every pixel of the last frame.
  static std::vector<std::uint32_t> Whole() {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(640 * 448);
    for (int y = 0; y < 448; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(At({x, y}));
    return pixels;
  }

  std::unique_ptr<View> view;
};

inline constexpr std::uint32_t kGrey = kBackground & 0xFFFFFF;

}  // namespace tsSprites
