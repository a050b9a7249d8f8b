// A scene seen through a scene display on the console device, for pictures of whole views: the cube
// frame's device with the geometry library's operations, an empty scene and a 640 x 448 display over a
// background a quarter bright, and one frame drawing the view. Header-only.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_PS2GeometryOperations.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_ShaderFamilyState.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// The display's background as the frame buffer holds it (0xBBGGRR).
inline constexpr std::uint32_t kSceneScreenshotBackground = 0x3F3F3F;

class SceneScreenshot : public CubeScreenshot {
 protected:
  void SetUp() override {
    CubeScreenshot::SetUp();
    m_shaderState = std::make_unique<ts::SavedShaderFamilyState>();
    gxPS2_RegisterGeometryOperations();
    // The switches as the graphics library's start-up sets them (the display draws its view, the lists their
    // nodes), whatever an earlier test left; put back afterwards.
    for (int i = 0; i < gxPerformanceSwitch_Count; ++i)
      m_savedSwitches.push_back(gxPerformanceManager::GetSwitch(static_cast<gxPerformanceSwitch>(i)));
    gxPerformanceManager::Startup();
    // Made after the cube frame chose single-field drawing.
    scene = std::make_unique<gxScene>();
    display = std::make_unique<gxSceneDisplay>();
    display->SetViewport(&viewport);
    display->SetBackgroundColor(gxColor(0.25f, 0.25f, 0.25f, 1.0f));
  }
  void TearDown() override {
    display.reset();
    scene.reset();
    for (std::size_t i = 0; i < m_savedSwitches.size(); ++i)
      gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(i), m_savedSwitches[i]);
    gxPS2Internal_SetGeometryOperations(nullptr);
    m_shaderState.reset();
    CubeScreenshot::TearDown();
  }

  // The display's camera: 90 degrees, at the origin, looking along +x (the camera node's view direction).
  void AddCamera() {
    auto* camera = new gxCamera;
    camera->SetFieldOfView(90.0f);
    camera->SetClipRange(1.0f, 100.0f);
    camera->SetParent(scene.get(), gxSceneNode::kLastChild);
    display->SetCamera(camera);
  }

  // One frame with the view drawn, then `after`, then the frame that shows it.
  void RenderView(const std::function<void()>& after = [] {}) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    display->Render();
    after();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }

  // The pixel a world point lands on.
  std::array<int, 2> Screen(float x, float y, float z) const {
    mlVector2D screen(-1.0f, -1.0f);
    EXPECT_TRUE(display->TransformPointToScreen(mlVector3D(x, y, z), screen)) << x << " " << y << " " << z;
    return {static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y))};
  }

  std::unique_ptr<gxScene> scene;
  gxViewport viewport{gxDeviceRect(0.0f, 0.0f, 640.0f, 448.0f)};
  std::unique_ptr<gxSceneDisplay> display;

 private:
  std::vector<bool> m_savedSwitches;
  std::unique_ptr<ts::SavedShaderFamilyState> m_shaderState;
};
