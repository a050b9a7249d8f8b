/*
 * Keeps a scene camera on a way point. SetTargetNode stores the way point and takes its placement
 * at once, and each update copies the placement again, so a way point that moves carries the
 * camera along. The target setters are virtual, which lets a derived camera turn the same calls
 * into a glide.
 */
#include "game/ui/room/GM_UICamera.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/ui/room/GM_UICameraWayPoint.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <typeinfo>

namespace gmUICameraImpl {
gxSceneNodeClassRegistration s_registration(gmUICamera::c_className, typeid(gmUICamera),
                                            &gmUICameraMaker::CreateInstance);
}  // namespace gmUICameraImpl

gxSceneNode* gmUICameraMaker::CreateInstance() {
  return new gmUICamera;
}

gmUICamera::gmUICamera() {
  SetPosition(0.0f, 0.0f, 0.0f);
  SetOrientation(mlQuaternionIdentity);
  SetFieldOfView(c_defaultFieldOfView);
  SetClipRange(c_nearClip, c_farClip);
  SetName(c_className);
}

// Without a target the camera keeps its placement. With one, a position or orientation set
// directly lasts only until the next update.
void gmUICamera::FollowTarget() {
  if (m_target == nullptr) return;
  SetPosition(gxSceneUtil::GetWorldSpacePosition(m_target));
  SetOrientation(gxSceneUtil::GetWorldSpaceOrientation(m_target));
  SetFieldOfView(m_target->GetFieldOfView());
}

void gmUICamera::doUpdate(float) {
  FollowTarget();
}

void gmUICamera::SetTargetPosition(const mlVector3D& position) {
  SetPosition(position);
}

void gmUICamera::SetTargetOrientation(const mlQuaternion& orientation) {
  SetOrientation(orientation);
}

void gmUICamera::SetTargetFieldOfView(float degrees) {
  SetFieldOfView(degrees);
}

void gmUICamera::SetTargetNode(gmUICameraWayPoint* wayPoint) {
  if (wayPoint == nullptr) return;
  m_target = wayPoint;
  // A way point without a transform counts as unrotated at the origin. The placement taken here is
  // relative to the way point's parent; FollowTarget then uses the world-space one.
  const mlTransform* transform = wayPoint->GetLocalToParentTransform();
  SetTargetOrientation(transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity);
  SetTargetPosition(transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f));
  SetFieldOfView(wayPoint->GetFieldOfView());
}

void gmUICamera::SerialiseData(pkSerialiser& s) {
  float fieldOfView = GetFieldOfView();
  gmUICamera_SerialisePlacement(s, *this, fieldOfView);
  // The helper works on the local variable, so a value that was read must be put back on the
  // camera.
  if (s.Input()) SetFieldOfView(fieldOfView);
}
