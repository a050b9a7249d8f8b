/*
 * Creates, lays out and drives the split-screen views, and lends view 0's camera and display to
 * the sound and shadow code through function hooks. CreateView fills the slots, then
 * ActivateAllViews marks them active, sizes them and initialises them; until then Update and
 * Render pass them by. The hooks find the manager through s_instance on each call, so they work
 * from the constructor on and report nothing while view 0 does not exist.
 */
#include "game/render/cameras/GM_ViewManager.h"

#include "foundation/maths/ML_Transform.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/shadows/GM_DisplayListShadowBehaviour.h"
#include "game/render/cameras/GM_View.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "sound/game/GM_SoundSystem3.h"

#include <algorithm>

namespace gmViewManagerImpl {

// gxColor takes red, green, blue, then alpha.
constexpr gxColor kActiveBackground(0.5f, 0.5f, 0.5f, 1.0f);

// Listener 0 at view 0's camera.
void PlaceListeners(gmSoundSystem3& system) {
  gmViewManager* views = gmViewManager::GetInstance();
  gxCamera* camera = views != nullptr ? views->GetCamera(0) : nullptr;
  // Without a camera or a transform the microphone is not moved from where it was.
  if (camera == nullptr || camera->GetLocalToParentTransform() == nullptr) return;
  system.PositionMicrophone(*camera->GetLocalToParentTransform(), 0);
}

gxSceneDisplay* ViewZeroDisplay() {
  gmViewManager* views = gmViewManager::GetInstance();
  return views != nullptr ? views->GetSceneDisplay(0) : nullptr;
}

// False means there is no view 0, and both outputs are left untouched. A camera without a
// transform still succeeds, with the x axis as its first row, as an identity matrix would give.
bool GetViewCamera(mlVector3D& firstRow, float& fieldOfView) {
  gmViewManager* views = gmViewManager::GetInstance();
  gxCamera* camera = views != nullptr ? views->GetCamera(0) : nullptr;
  if (camera == nullptr) return false;
  const mlTransform* transform = camera->GetLocalToParentTransform();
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

// The hooks are cleared before the views are deleted, so neither sound nor shadows can ask for
// view 0 while it is being destroyed.
gmViewManager::~gmViewManager() {
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.placeListeners = nullptr;
  hooks.getViewCamera = nullptr;
  gmDisplayListShadowBehaviour::s_viewZeroDisplay = nullptr;
  for (gmView*& view : m_views) {
    delete view;
    view = nullptr;
  }
  // A manager built later has put itself in s_instance, and its pointer must survive this one's
  // end.
  if (s_instance == this) s_instance = nullptr;
}

void gmViewManager::CreateView(int count, gxSceneNode* sceneRoot) {
  // Views 0 to count - 1, in the four slots there are: a count above four makes four views, and the layout
  // gives every view of a count outside 1..4 no area.
  for (int i = 0; i < count && i < c_maxViews; ++i) {
    // A slot that already has a view keeps it, along with its old scene root, so a second call
    // only fills empty slots.
    if (m_views[i] == nullptr) m_views[i] = new gmView(sceneRoot, i);
  }
  m_viewCount = count;
}

void gmViewManager::ActivateAllViews() {
  for (int i = 0; i < c_maxViews; ++i) {
    if (m_views[i] == nullptr) continue;
    // This grey lasts only until Initialise, called further down, sets the view's playing colour.
    m_views[i]->GetSceneDisplay()->SetBackgroundColor(gmViewManagerImpl::kActiveBackground);
    // A view already active is not counted again, so calling this twice leaves m_activeCount
    // right.
    if (!m_active[i]) {
      m_active[i] = true;
      ++m_activeCount;
    }
  }
  // The rectangles come first, so each HUD has its area before it is initialised.
  AdjustViewRects();
  for (gmView* view : m_views) {
    if (view != nullptr) view->Initialise();
  }
}

// Cells are filled left to right, then top to bottom. On a 640 by 448 display three views get
// cells of 320 by 224, at (0, 0), (320, 0) and (0, 224), and the last quarter stays empty. Two
// views get 640 by 224 each, one above the other. Without a device all sizes are zero.
void gmViewManager::AdjustViewRects() {
  float width = 0.0f;
  float height = 0.0f;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    const gxDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    width = static_cast<float>(mode.width);
    height = static_cast<float>(mode.height);
  }
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  if (m_viewCount == 1) {
    cellWidth = width;
    cellHeight = height;
  } else if (m_viewCount == 2) {
    cellWidth = width;
    cellHeight = height / 2.0f;
  } else if (m_viewCount == 3 || m_viewCount == 4) {
    cellWidth = width / 2.0f;
    cellHeight = height / 2.0f;
  }
  float x = 0.0f;
  float y = 0.0f;
  // The bound is the number of active views while the index is a slot, so this relies on the
  // active views filling the slots from 0 up, as CreateView makes them. The cell size comes from
  // m_viewCount instead.
  for (int i = 0; i < m_activeCount && i < c_maxViews; ++i) {
    if (!m_active[i] || m_views[i] == nullptr) continue;
    m_views[i]->SetRect(x, y, x + cellWidth, y + cellHeight);
    x += cellWidth;
    // A cell of no width would never reach the edge.
    if (!(x < width) || !(cellWidth > 0.0f)) {
      x = 0.0f;
      y += cellHeight;
    }
  }
}

// The active flags and counts stay, so AdjustViewRects can restore the split layout afterwards.
void gmViewManager::ResetAllViews() {
  for (gmView* view : m_views) {
    if (view != nullptr) view->ResetView();
  }
}

gmView* gmViewManager::GetView(int player) const {
  return player >= 0 && player < c_maxViews ? m_views[player] : nullptr;
}

void gmViewManager::Update(float dt) {
  for (int i = 0; i < c_maxViews; ++i) {
    if (m_active[i] && m_views[i] != nullptr) m_views[i]->Update(dt);
  }
}

void gmViewManager::Render() {
  for (int i = 0; i < c_maxViews; ++i) {
    if (m_active[i] && m_views[i] != nullptr) m_views[i]->RenderScene();
  }
  // The HUDs go over the finished picture: after every view's scene.
  for (int i = 0; i < c_maxViews; ++i) {
    if (m_active[i] && m_views[i] != nullptr) m_views[i]->RenderHUD();
  }
}

gxSceneDisplay* gmViewManager::GetSceneDisplay(int player) const {
  const gmView* view = GetView(player);
  return view != nullptr ? view->GetSceneDisplay() : nullptr;
}

gxCamera* gmViewManager::GetCamera(int player) const {
  const gmView* view = GetView(player);
  return view != nullptr ? view->GetCamera() : nullptr;
}
