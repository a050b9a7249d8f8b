/*
 * Hands the grass drawing to two static-scene display lists of view 0. The lists are looked up in
 * the view's scene display until at least one is found, and the kept pointers serve every later
 * render.
 */
#include "game/environment/GM_GrassRenderer.h"

#include "game/render/cameras/GM_ViewManager.h"
#include "game/render/displaylists/GM_DisplayList_StaticScene.h"
#include "graphics/scene/GX_SceneDisplay.h"

gmGrassRenderer::gmGrassRenderer() {
  SetFlags(GetFlags() | 0x1 | 0x2);
  SetDisplayListIndex(c_displayListIndex);
  SetName("GrassRenderer");
}

void gmGrassRenderer::Render() {
  // The kept pointers are not refreshed, so both lists must outlive this node's last render.
  if (m_staticScene == nullptr && m_worldSpaceStaticScene == nullptr) {
    const gmViewManager* views = gmViewManager::GetInstance();
    const gxSceneDisplay* display = views != nullptr ? views->GetSceneDisplay(0) : nullptr;
    if (display == nullptr) return;
    m_staticScene = dynamic_cast<gmDisplayList_StaticScene*>(display->GetDisplayList(c_staticSceneList));
    m_worldSpaceStaticScene = dynamic_cast<gmDisplayList_StaticScene*>(display->GetDisplayList(c_worldSpaceStaticSceneList));
  }
  if (m_staticScene != nullptr) m_staticScene->RenderGrass();
  if (m_worldSpaceStaticScene != nullptr) m_worldSpaceStaticScene->RenderGrass();
}
