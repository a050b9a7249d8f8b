/*
 * Copies the pose and field of view of view 0's camera on the first update after activation and
 * leaves them alone on later ones. If the view manager or view 0 is missing, nothing is written
 * and the earlier values stay.
 */
#include "game/render/cameras/GM_FixedCameraScript.h"

#include "foundation/maths/ML_Transform.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"

void gmFixedCameraScript::DoUpdate(float, const mlVector3D&, const mlQuaternion&, float) {
  if (!m_justActivated) return;
  const gmViewManager* views = gmViewManager::GetInstance();
  const gmView* view = views != nullptr ? views->GetView(0) : nullptr;
  if (view == nullptr) return;
  const gmCamera* camera = view->GetCamera();
  const mlTransform* transform = camera->GetLocalToParentTransform();
  const mlQuaternion rotation = transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
  m_position = camera->GetWorldPosition();
  m_clipOrigin = m_position;
  // X is the forward axis here: with no rotation, a camera at (10, 0, 0) gets its focus at (60, 0,
  // 0).
  m_focusPoint = m_position + rotation.TransformVector(mlVector3D(50.0f, 0.0f, 0.0f));
  // The field of view as the scripts gave it: the camera widens it for a widescreen display itself.
  m_fieldOfView = camera->GetFieldOfViewBeforeWidescreen();
}
