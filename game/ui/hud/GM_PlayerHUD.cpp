/*
 * Builds a small scene around one gmHUD node and drives it for a view. The constructor wires
 * camera, viewport and display together, Initialise then lets the gmHUD create its components, and
 * after that Update and Render are called as frames go by. The remaining setters pass their values
 * on to the gmHUD or the viewport. The scene objects are owned here and freed in the destructor;
 * the view and the player are only referred to.
 */
#include "game/ui/hud/GM_PlayerHUD.h"

#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/ui/hud/GM_HUD.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"

gmPlayerHUD::gmPlayerHUD(gmView* view, int playerIndex) : m_view(view), m_playerIndex(playerIndex) {
  m_scene = new gxScene;
  m_viewport = new gxViewport;
  m_sceneDisplay = new gxSceneDisplay;
  // Without a view or its viewport the HUD falls back to a 640 by 448 rectangle.
  const gxViewport* viewViewport = view != nullptr ? view->GetViewport() : nullptr;
  const gxDeviceRect viewRect =
      viewViewport != nullptr ? viewViewport->GetScreenRect() : gxDeviceRect(0.0f, 0.0f, 640.0f, 448.0f);
  m_viewport->SetScreenRect(viewRect);
  m_camera = new gxCamera;
  m_camera->SetParent(m_scene, gxSceneNode::kLastChild);
  m_camera->SetFieldOfView(c_fieldOfView);
  m_sceneDisplay->SetViewport(m_viewport);
  m_sceneDisplay->SetCamera(m_camera);
  m_sceneDisplay->SetBackgroundColor(gxColorTransparent);
  // The gmHUD receives this object before m_rect is set below, so its constructor must not read
  // the rectangle; Initialise may.
  m_hud = new gmHUD(this);
  m_hud->SetParent(m_scene, gxSceneNode::kLastChild);
  m_rect = viewRect;
}

gmPlayerHUD::~gmPlayerHUD() {
  // The HUD and the camera are taken out of the scene before they are deleted, so that the scene,
  // deleted last, has no dead children.
  if (m_hud != nullptr) m_hud->SetParent(nullptr, 0);
  delete m_hud;
  m_hud = nullptr;
  if (m_camera != nullptr) m_camera->SetParent(nullptr, 0);
  delete m_camera;
  m_camera = nullptr;
  delete m_sceneDisplay;
  m_sceneDisplay = nullptr;
  delete m_viewport;
  m_viewport = nullptr;
  delete m_scene;
  m_scene = nullptr;
}

void gmPlayerHUD::Initialise() {
  m_hud->Initialise();
}

void gmPlayerHUD::Update(float dt) {
  m_hud->UpdateComponents(dt);
}

void gmPlayerHUD::Render() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // Mode 0 holds for the HUD's drawing only and is set back to 1 at the end. The one early return
  // comes before the change, so it cannot leave the mode altered.
  device->SetRenderState(gxRenderState_StateBlockMode, 0);
  // Over the final picture; once a frame, so that a second view's HUD does not copy over the first's.
  auto* scheme = dynamic_cast<gxSupersamplingRenderScheme*>(device->GetRenderScheme());
  if (scheme != nullptr && !scheme->IsDownsampled()) scheme->DownsampleToFrontBuffer();
  m_sceneDisplay->Render();
  device->SetRenderState(gxRenderState_StateBlockMode, 1);
}

// m_rect mirrors the viewport's rectangle for GetRect; change both together.
void gmPlayerHUD::SetRect(float left, float top, float right, float bottom) {
  m_rect = gxDeviceRect(left, top, right, bottom);
  m_viewport->SetScreenRect(m_rect);
}

void gmPlayerHUD::ShowHUD(bool show, bool second) {
  m_hud->SetShow(show, second);
}

void gmPlayerHUD::SetComponentsVisible(unsigned short mask) {
  m_hud->SetVisibleMask(mask);
}

unsigned short gmPlayerHUD::GetComponentsVisible() const {
  return m_hud->GetVisibleMask();
}

void gmPlayerHUD::SetBossHealthPercentage(float fraction) {
  m_hud->SetBossHealthPercentage(fraction);
}

// Also null when view 0 has no HUD, so callers have to check the result.
gmPlayerHUD* gmPlayerHUD::GetMain() {
  const gmViewManager* views = gmViewManager::GetInstance();
  const gmView* view = views != nullptr ? views->GetView(0) : nullptr;
  return view != nullptr ? view->GetHUD() : nullptr;
}
