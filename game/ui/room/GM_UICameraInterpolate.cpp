/*
 * Glides the camera from a start placement to a target placement. Each target setter stores its
 * target, takes the present value as the start and rewinds the progress; doUpdate then raises the
 * progress and blends position, angles and field of view by it. All three share that one progress,
 * while each setter refreshes only its own start, so a caller that redirects a running glide sets
 * all three together, as SetTargetNode does.
 */
#include "game/ui/room/GM_UICameraInterpolate.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Transform.h"
#include "game/ui/room/GM_UICameraWayPoint.h"
#include "graphics/scene/GX_SceneNodeFactory.h"

#include <algorithm>
#include <typeinfo>

namespace gmUICameraInterpolateImpl {
gxSceneNodeClassRegistration s_registration(gmUICameraInterpolate::c_className, typeid(gmUICameraInterpolate),
                                            &gmUICameraInterpolateMaker::CreateInstance);

constexpr float kPi = 3.14159265f;
constexpr float kTwoPiAngle = 6.2831853f;

mlVector3D CurrentPosition(const gxSceneNode& node) {
  const mlTransform* transform = node.GetLocalToParentTransform();
  mlVector3D position = transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
  position.spare = 0.0f;
  return position;
}

mlQuaternion CurrentOrientation(const gxSceneNode& node) {
  const mlTransform* transform = node.GetLocalToParentTransform();
  return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}
}  // namespace gmUICameraInterpolateImpl

gxSceneNode* gmUICameraInterpolateMaker::CreateInstance() {
  return new gmUICameraInterpolate;
}

gmUICameraInterpolate::gmUICameraInterpolate() {
  m_startOrientation = gmUICameraInterpolateImpl::CurrentOrientation(*this);
  m_targetOrientation = m_startOrientation;
  SetName(c_className);
}

void gmUICameraInterpolate::SetTargetPosition(const mlVector3D& position) {
  m_targetPosition = position;
  m_targetPosition.spare = 0.0f;
  // Nothing moves until the next doUpdate. With start and target equal, the blend then yields the
  // target whatever the progress is.
  if (m_speed == 0.0f) {
    m_startPosition = m_targetPosition;
  } else {
    m_startPosition = gmUICameraInterpolateImpl::CurrentPosition(*this);
    m_progress = 0.0f;
  }
}

void gmUICameraInterpolate::SetTargetOrientation(const mlQuaternion& orientation) {
  m_targetOrientation = orientation;
  if (m_speed == 0.0f) {
    m_startOrientation = orientation;
  } else {
    m_startOrientation = gmUICameraInterpolateImpl::CurrentOrientation(*this);
    m_progress = 0.0f;
  }
}

void gmUICameraInterpolate::SetTargetFieldOfView(float degrees) {
  m_targetFieldOfView = degrees;
  if (m_speed == 0.0f) {
    m_startFieldOfView = degrees;
  } else {
    m_startFieldOfView = GetFieldOfView();
    m_progress = 0.0f;
  }
}

// The way point's placement is taken once, at this call. This class's doUpdate does not call
// FollowTarget, so later moves of the way point are not followed.
void gmUICameraInterpolate::SetTargetNode(gmUICameraWayPoint* wayPoint) {
  if (wayPoint == nullptr) return;
  m_target = wayPoint;
  const mlTransform* transform = wayPoint->GetLocalToParentTransform();
  SetTargetOrientation(transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity);
  SetTargetPosition(transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f));
  SetTargetFieldOfView(wayPoint->GetFieldOfView());
}

void gmUICameraInterpolate::doUpdate(float dt) {
  using namespace gmUICameraInterpolateImpl;
  if (m_progress < 1.0f) {
    // At speed 1 and a dt of 0.1 the progress runs 0, 0.1, 0.19, 0.271, with smaller steps as it
    // nears 1. The cap matters when dt times speed exceeds 1, which would otherwise carry the
    // camera past its target.
    m_progress = std::min(m_progress + dt * m_speed * (1.0f - m_progress), 1.0f);
    SetPosition(m_startPosition + (m_targetPosition - m_startPosition) * m_progress);
    mlEulerAngles start = mlEulerAnglesFromQuaternion(m_startOrientation);
    const mlEulerAngles target = mlEulerAnglesFromQuaternion(m_targetOrientation);
    float* startAngles[3] = {&start.x, &start.y, &start.z};
    const float targetAngles[3] = {target.x, target.y, target.z};
    mlEulerAngles now;
    float* nowAngles[3] = {&now.x, &now.y, &now.z};
    for (int i = 2; i >= 0; --i) {
      // Shifts the start by a full turn where that gives the shorter way round. From 3.0 to -3.0
      // the difference is -6.0, below -pi, so the start becomes about -3.283 and the angle turns
      // 0.283 instead of 6.0.
      const float difference = targetAngles[i] - *startAngles[i];
      if (difference > kPi) {
        *startAngles[i] += kTwoPiAngle;
      } else if (difference < -kPi) {
        *startAngles[i] -= kTwoPiAngle;
      }
      *nowAngles[i] = *startAngles[i] + m_progress * (targetAngles[i] - *startAngles[i]);
    }
    SetOrientation(mlQuaternionFromEulerAngles(now));
    SetFieldOfView(m_startFieldOfView + m_progress * (m_targetFieldOfView - m_startFieldOfView));
  } else {
    // Drawing the starts up to the targets means that, if one setter later rewinds the progress,
    // the values it did not change blend between equal ends and stay still.
    m_startPosition = m_targetPosition;
    m_startOrientation = m_targetOrientation;
    m_startFieldOfView = m_targetFieldOfView;
    SetPosition(m_targetPosition);
    SetOrientation(mlQuaternionFromEulerAngles(mlEulerAnglesFromQuaternion(m_targetOrientation)));
    SetFieldOfView(m_targetFieldOfView);
  }
}

void gmUICameraInterpolate::SerialiseData(pkSerialiser& s) {
  // Speed, progress and the start values are not part of the data. A newly made camera has
  // progress 1, so its first update after reading goes to the target position and orientation read
  // here, not to the placement read by the base class.
  gmUICamera::SerialiseData(s);
  s.TextNewLine();
  s.TextLabel("TargetPosition:");
  s.Serialise(m_targetPosition.x).Serialise(m_targetPosition.y).Serialise(m_targetPosition.z);
  s.TextNewLine();
  s.TextLabel("TargetOrientation:");
  s.Serialise(m_targetOrientation.w)
      .Serialise(m_targetOrientation.x)
      .Serialise(m_targetOrientation.y)
      .Serialise(m_targetOrientation.z);
  s.TextNewLine();
}
