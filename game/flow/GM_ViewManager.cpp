/*
 * Runs the game's view: it owns the display, display lists and viewport, and moves the scene's
 * camera along with player 0. CreateView supplies the scene and ActivateAllViews lets the frame
 * calls through; Update then finds the camera, and Render draws once there is one. The constructor
 * also installs callbacks through which the sound and shadow code reach view 0, and the destructor
 * removes them.
 */
#include "game/flow/GM_ViewManager.h"

#include "foundation/maths/ML_Transform.h"
#include "game/flow/GM_CallRecord.h"
#include "game/flow/GM_MorphonCreature.h"
#include "game/flow/GM_PlayerManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/render/GM_DisplayListManager.h"
#include "game/render/GM_DisplayListShadowBehaviour.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "sound/game/GM_SoundSystem3.h"

#include <algorithm>

namespace gmViewManagerImpl {

const char kCameraName[] = "View";

bool SameName(const qorString& nodeName, const char* name) {
  return nodeName == name;
}

// Listener 0 at view 0's camera.
void PlaceListeners(gmSoundSystem3& system) {
  // The hooks are plain functions, so they look up the manager at the time of the call.
  gmViewManager* views = gmViewManager::GetInstance();
  gxCamera* camera = views != nullptr ? views->GetCamera(0) : nullptr;
  // Without a camera the microphone stays where it was.
  if (camera == nullptr || camera->GetLocalToParentTransform() == nullptr) return;
  system.PositionMicrophone(*camera->GetLocalToParentTransform(), 0);
}

gxSceneDisplay* ViewZeroDisplay() {
  gmViewManager* views = gmViewManager::GetInstance();
  return views != nullptr ? views->GetSceneDisplay(0) : nullptr;
}

bool GetViewCamera(mlVector3D& firstRow, float& fieldOfView) {
  gmViewManager* views = gmViewManager::GetInstance();
  gxCamera* camera = views != nullptr ? views->GetCamera(0) : nullptr;
  // On false neither output has been written.
  if (camera == nullptr) return false;
  const mlTransform* transform = camera->GetLocalToParentTransform();
  // The first row is the direction in which the camera looks; +X stands in without a transform.
  firstRow = transform != nullptr ? transform->GetMatrix().row0 : mlVector3D(1.0f, 0.0f, 0.0f);
  fieldOfView = camera->GetFieldOfView();
  return true;
}

}  // namespace gmViewManagerImpl

gmViewManager* gmViewManager::s_instance = nullptr;

gmViewManager::gmViewManager() {
  s_instance = this;
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.placeListeners = &gmViewManagerImpl::PlaceListeners;
  hooks.getViewCamera = &gmViewManagerImpl::GetViewCamera;
  gmDisplayListShadowBehaviour::s_viewZeroDisplay = &gmViewManagerImpl::ViewZeroDisplay;
}

gmViewManager::~gmViewManager() {
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  // Removed before the display goes, so that neither sound nor shadow code calls into a manager
  // being torn down.
  hooks.placeListeners = nullptr;
  hooks.getViewCamera = nullptr;
  gmDisplayListShadowBehaviour::s_viewZeroDisplay = nullptr;
  m_display.reset();
  m_displayLists.reset();
  if (s_instance == this) s_instance = nullptr;
}

void gmViewManager::CreateView(const char* countLabel, gxScene* scene) {
  // One view is assumed if the configuration is not started or lacks the label.
  int count = 1;
  if (utGameConfig::IsStarted()) {
    const int index = utGameConfig::GetIndexForLabel(countLabel);
    if (index >= 0) count = utGameConfig::GetInteger(index);
  }
  // A configured 0 becomes 1, and anything above c_maxViews is cut to it.
  m_viewCount = std::clamp(count, 1, c_maxViews);
  m_scene = scene;
  // The old display lists were given the old display's pointer, so they go before it is replaced.
  m_displayLists.reset();
  m_display = std::make_unique<gxSceneDisplay>();
  m_displayLists = std::make_unique<gmDisplayListManager>(m_display.get(), gmDisplayListManager::Layout_Main, nullptr);
  // Without a viewport Render draws nothing.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    const gxDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    m_viewport = std::make_unique<gxViewport>(
        gxDeviceRect(0.0f, 0.0f, static_cast<float>(mode.width), static_cast<float>(mode.height)));
    m_display->SetViewport(m_viewport.get());
  }
}

void gmViewManager::ActivateAllViews() {
  m_active = true;
}

void gmViewManager::ResetAllViews() {
  // The next Follow searches again and takes new start positions; Render draws nothing until then.
  // The camera belongs to the scene, so this must be called before that camera is deleted.
  m_camera = nullptr;
}

gxSceneDisplay* gmViewManager::GetSceneDisplay(int view) const {
  return view == 0 ? m_display.get() : nullptr;
}

gxCamera* gmViewManager::GetCamera(int view) const {
  return view == 0 ? m_camera : nullptr;
}

void gmViewManager::Follow() {
  gmMorphonCreature* player = gmPlayerManager::GetPlayer(0);
  // The search is repeated at each active update until the camera turns up.
  if (m_camera == nullptr && m_scene != nullptr) {
    m_camera = dynamic_cast<gxCamera*>(m_scene->FindNode(gmViewManagerImpl::kCameraName, &gmViewManagerImpl::SameName));
    if (m_camera == nullptr) return;
    // Needed first: the next line uses the transform without a null check.
    m_camera->KeepTransformAllocated();
    m_cameraStart = m_camera->GetLocalToParentTransform()->GetTranslation();
    // Without a player the reference point is the origin.
    m_playerStart = player != nullptr ? player->GetPosition() : mlVector3DZero;
    if (m_display) m_display->SetCamera(m_camera);
  }
  if (m_camera == nullptr || player == nullptr) return;
  // Worked out from the start positions, so no error builds up over frames. A camera begun at
  // (-12, 0, 4) with a player who has moved by (3, 1, 0) stands at (-9, 1, 4). Its direction is
  // untouched.
  m_camera->SetPosition(m_cameraStart + (player->GetPosition() - m_playerStart));
}

void gmViewManager::Update(float) {
  if (s_instance == nullptr || !s_instance->m_active) return;
  s_instance->Follow();
}

void gmViewManager::Render() {
  // The static frame calls may come before there is a manager, an active view or a camera, and
  // then do nothing.
  if (s_instance == nullptr || !s_instance->m_active || !s_instance->m_display || s_instance->m_camera == nullptr) return;
  if (!s_instance->m_viewport) return;
  s_instance->m_display->Render();
}

void gmViewManager::ShowHUD(int view, bool show, bool second) {
  if (view < 0 || view >= c_maxViews) return;
  // Just the shown flag is stored; `second` appears in the note alone.
  m_hudShown[view] = show;
  gmCallRecord::Note("gmView::ShowHUD " + std::to_string(view) + (show ? " show" : " hide") +
                     (second ? " second" : ""));
}

bool gmViewManager::IsHUDShown(int view) const {
  return view >= 0 && view < c_maxViews && m_hudShown[view];
}
