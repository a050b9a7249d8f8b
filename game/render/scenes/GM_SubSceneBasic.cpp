/*
 * Owns a camera, viewport and scene display, wires them together once in the constructor and
 * renders them on request, gathering the device state before the draw and applying it afterwards
 * only if asked.
 */
#include "game/render/scenes/GM_SubSceneBasic.h"

#include "game/render/renderstates/GM_RenderDeviceTransformState.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"

gmSubSceneBasic::gmSubSceneBasic()
    : m_sceneDisplay(new gxSceneDisplay), m_viewport(new gxViewport), m_camera(new gxCamera) {
  m_camera->SetFieldOfView(45.0f);
  m_camera->SetClipRange(0.1f, 500.0f);
  m_camera->SetPosition(-2.0f, 0.0f, 0.0f);
  // The camera hangs under the scene, so its position of -2 along x is relative to the scene node.
  m_camera->SetParent(this, gxSceneNode::kLastChild);
  m_sceneDisplay->SetViewport(m_viewport);
  m_sceneDisplay->SetCamera(m_camera);
  m_sceneDisplay->SetDepthClearMode(false, false);
  m_sceneDisplay->SetBackgroundColor(gxColor(0.0f, 0.0f, 0.0f, 1.0f));
}

gmSubSceneBasic::~gmSubSceneBasic() {
  delete m_camera;
  delete m_viewport;
  delete m_sceneDisplay;
}

void gmSubSceneBasic::RenderScene(bool preserveDeviceState) {
  gmRenderDeviceTransformState saved;
  if (preserveDeviceState) saved.Gather();
  m_sceneDisplay->Render();
  if (preserveDeviceState) saved.Apply();
}
