/*
 * Steers a camera by three pad axes. Each update first follows the way point, then replaces the
 * orientation by the accumulated heading and pitch and adds a step along the new facing. While a
 * target is set, the position starts from it again each time, so the step is an offset; without a
 * target the steps add up.
 */
#include "game/ui/room/GM_UICameraFly.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/input/GM_InputManager.h"

namespace {
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
}  // namespace

gmUICameraFly::gmUICameraFly() {
  SetName(c_className);
}

void gmUICameraFly::doUpdate(float) {
  FollowTarget();
  const gmInputManager* input = gmInputManager::GetInstance();
  const float a = input != nullptr ? 0.5f * input->GetAxis(0, c_headingCommand) : 0.0f;
  const float b = input != nullptr ? 0.5f * input->GetAxis(0, c_pitchCommand) : 0.0f;
  const float c = input != nullptr ? 0.5f * input->GetAxis(0, c_stepCommand) : 0.0f;
  // Cubing keeps the sign and softens small deflections: an axis value of 1 is halved to 0.5,
  // cubed to 0.125 and turns 2.5 degrees, while 0.5 turns only 0.3125.
  m_heading -= a * a * a * c_headingDegrees * kRadiansPerDegree;
  m_pitch -= b * b * b * c_pitchDegrees * kRadiansPerDegree;
  m_step = c_stepScale * c;
  const mlQuaternion orientation = mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, m_pitch, m_heading));
  const mlTransform* transform = GetLocalToParentTransform();
  mlVector3D position = transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
  position.spare = 0.0f;
  position += orientation.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)) * m_step;
  SetPosition(position);
  SetOrientation(orientation);
}
