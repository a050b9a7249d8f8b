// The view the effect benches draw through: a scene holding one camera at the origin looking along +x
// (90 degrees, clip 1 to 100) and a full-screen display of it.
#pragma once
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"

#include <memory>

struct bnEffectView {
  bnEffectView() : scene(std::make_unique<gxScene>()), display(std::make_unique<gxSceneDisplay>()) {
    auto* camera = new gxCamera;
    camera->SetParent(scene.get(), gxSceneNode::kLastChild);
    camera->SetFieldOfView(90.0f);
    camera->SetClipRange(1.0f, 100.0f);
    display->SetViewport(&viewport);
    display->SetCamera(camera);
  }
  // The display goes before the scene that owns its camera.
  ~bnEffectView() {
    display.reset();
    scene.reset();
  }
  bnEffectView(const bnEffectView&) = delete;
  bnEffectView& operator=(const bnEffectView&) = delete;

  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  std::unique_ptr<gxScene> scene;
  std::unique_ptr<gxSceneDisplay> display;
};
