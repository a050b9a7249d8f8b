/*
 * Draws a display list with depth writes off and then has the static scene lists render their
 * shadows. PreRender sets the state, and PostRender finds the two lists through the
 * s_viewZeroDisplay hook, keeps them for later frames and restores depth writes at the end.
 */
#include "game/render/shadows/GM_DisplayListShadowBehaviour.h"

#include "game/render/displaylists/GM_DisplayListIndex.h"
#include "game/render/displaylists/GM_DisplayList_StaticSceneWorldSpace.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_SceneDisplay.h"

#include <initializer_list>

gxSceneDisplay* (*gmDisplayListShadowBehaviour::s_viewZeroDisplay)() = nullptr;

void gmDisplayListShadowBehaviour::PreRender() {
  gmDisplayListContextSwitcher::PreRender();
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayListShadowBehaviour::PreRender");
  // Set after the base class's PreRender so that this option has the last word.
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, false);
}

void gmDisplayListShadowBehaviour::PostRender() {
  gmDisplayListContextSwitcher::PostRender();
  // The search repeats each frame until both lists are known; until then no shadows are drawn.
  // Once found, the pointers are never looked up again, so the lists must outlive this behaviour's
  // use.
  if (!(m_staticSceneList && m_staticSceneWorldSpaceList) && s_viewZeroDisplay) {
    if (gxSceneDisplay* display = s_viewZeroDisplay()) {
      m_staticSceneList = display->GetDisplayList(gmDisplayListIndex_StaticScene);
      m_staticSceneWorldSpaceList = display->GetDisplayList(gmDisplayListIndex_StaticSceneWorldSpace);
    }
  }
  if (m_staticSceneList && m_staticSceneWorldSpaceList) {
    // Each list draws them its own way: per record, or with the world space's one transform.
    for (gxDisplayList* list : {m_staticSceneList, m_staticSceneWorldSpaceList})
      if (auto* statics = dynamic_cast<gmDisplayList_StaticScene*>(list)) statics->RenderShadows();
  }
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayListShadowBehaviour::PostRender");
  device.SetRenderOption(gxRenderOption_DepthTestEnable, false);
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  // These last two calls decide what later drawing finds: depth test and depth write both on.
  device.SetRenderOption(gxRenderOption_DepthTestEnable, true);
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, true);
}
