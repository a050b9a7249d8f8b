// A small scene of its own drawn straight into whatever target is current, with its own camera, viewport
// and scene display (black background, no depth clear).
#pragma once
#include "graphics/scene/GX_Scene.h"

class gxCamera;
class gxSceneDisplay;
class gxViewport;

class gmSubSceneBasic : public gxScene {
 public:
  gmSubSceneBasic();
  ~gmSubSceneBasic() override;

  // With `preserveDeviceState` the device's viewport, camera values and transforms are put back afterwards.
  void RenderScene(bool preserveDeviceState);

  gxSceneDisplay* SceneDisplay() const { return m_sceneDisplay; }
  gxCamera* Camera() const { return m_camera; }
  gxViewport* Viewport() const { return m_viewport; }

 private:
  gxSceneDisplay* m_sceneDisplay;
  gxViewport* m_viewport;
  gxCamera* m_camera;
};
