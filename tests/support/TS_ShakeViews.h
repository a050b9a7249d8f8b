// View 0 over a scene of its own, its camera at the origin: what the world's shakes need to be heard, for
// tests that read them back from view 0's shake script.
#pragma once
#include "game/render/cameras/GM_ShakeScript.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"

struct tsShakeViews {
  gxScene scene;
  gmViewManager views;
  tsShakeViews() {
    views.CreateView(1, &scene);
    views.ActivateAllViews();
    views.GetCamera(0)->SetPosition(0.0f, 0.0f, 0.0f);
    views.Update(0.1f);
  }
  // The shake records gathered in view 0 so far.
  static int Records() {
    const gmShakeScript* shake = gmShakeScript::GetViewShakeScript(0);
    return shake != nullptr ? shake->GetRecordCount() : -1;
  }
};
