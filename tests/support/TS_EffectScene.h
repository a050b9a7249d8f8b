// A scene seen by one display for the effect-node tests and the effect fuzz target: the graphics library
// and the effect manager started, the recording device (keeping the vertices drawn) at 640 x 448 in one
// field, a camera at the scene's origin looking along +x, and a display through a full-frame viewport.
// Header-only.
#pragma once
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_VertexCaptureDevice.h"

namespace ts {

class EffectScene {
 public:
  EffectScene() {
    gxxEffectManager::Startup();
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    device.displayModeInfo.pixelAspectRatio = 1.0f;
    g_gxInternal_requestDualFieldRendering = false;
    g_gxPS2_easyDualFieldEnabled = false;
    camera = new gxCamera;
    camera->SetParent(&scene, gxSceneNode::kLastChild);
    display.SetViewport(&viewport);
    display.SetCamera(camera);
  }
  ~EffectScene() {
    g_gxPS2_easyDualFieldEnabled = true;
    gxPS2Internal_ResetDualTransformRegisters();
    gxxEffectManager::Shutdown();
  }
  EffectScene(const EffectScene&) = delete;
  EffectScene& operator=(const EffectScene&) = delete;

  // Adds the node below the scene's root (or `parent`) and returns it.
  template <class Node>
  Node* Add(Node* node, gxSceneNode* parent = nullptr) {
    node->SetParent(parent ? parent : &scene, gxSceneNode::kLastChild);
    return node;
  }

  ts::GraphicsLibrary library;
  ts::VertexCaptureDevice device;
  gxScene scene;
  gxCamera* camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxSceneDisplay display;
};

}  // namespace ts
