// Sorts a creature list by distance from view 0's camera, weighted by the camera's field of view and
// doubled outside its frustum; without a view 0 the keys are the plain distance over the range.
#pragma once
#include "foundation/maths/ML_Frustum.h"
#include "game/actors/GM_CreatureList.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplayUtil.h"

template <class T>
void gmSortCreatureList(gmCreatureList<T>& list) {
  gmViewManager* views = gmViewManager::GetInstance();
  gxCamera* camera = views != nullptr ? views->GetCamera(0) : nullptr;
  gxSceneDisplay* display = views != nullptr ? views->GetSceneDisplay(0) : nullptr;
  if (camera == nullptr || display == nullptr) {
    list.Sort(mlVector3DZero, nullptr, 1.0f);
    return;
  }
  const mlTransform* transform = camera->GetLocalToParentTransform();
  const mlVector3D point = transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
  mlxFrustum frustum;
  gxSceneDisplayUtil::BuildFrustum(*display, frustum, -1.0f);
  list.Sort(point, &frustum, GetRangeFactorFromCameraFOV(camera->GetTanHalfFieldOfView()));
}
