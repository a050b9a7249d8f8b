/*
 * Adds stick input to a stored heading, pitch and distance on each update, then places the camera
 * from them around the node's world position, raised by the centre offset. A null node leaves the
 * outputs unchanged, and without an input manager the orbit holds still.
 */
#include "game/render/cameras/GM_ThirdPersonOrbitCameraScript.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/flow/input/GM_InputManager.h"
#include "graphics/scene/GX_SceneUtil.h"

gmThirdPersonOrbitCameraScript::gmThirdPersonOrbitCameraScript(const gxSceneNode* node, mlAxis, float) : m_node(node) {
  m_position = mlVector3D(1.0f, 0.0f, 0.0f);
  m_fieldOfView = 70.0f;
}

void gmThirdPersonOrbitCameraScript::SetTarget(gmCreatureBase*, gxSceneNode* node) {
  m_node = node;
}

void gmThirdPersonOrbitCameraScript::DoUpdate(float, const mlVector3D&, const mlQuaternion&, float) {
  if (m_node == nullptr) return;
  const mlVector3D centre = gxSceneUtil::GetWorldSpacePosition(m_node) + m_centreOffset;
  const gmInputManager* input = gmInputManager::GetInstance();
  const float a = input != nullptr ? 0.5f * input->GetAxis(-1, c_commandHeading) : 0.0f;
  const float b = input != nullptr ? 0.5f * input->GetAxis(-1, c_commandPitch) : 0.0f;
  const float c = input != nullptr ? -0.5f * input->GetAxis(-1, c_commandDistance) : 0.0f;
  constexpr float kDegrees = mlPi / 180.0f;
  // An axis of 1 is halved and cubed to 0.125, giving 2.5 degrees per update; an axis of 0.5 gives
  // about 0.31.
  m_heading += a * a * a * 20.0f * kDegrees;
  m_pitch += b * b * b * 10.0f * kDegrees;
  m_distance += c * 0.3f;
  const mlVector3D direction =
      mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, m_pitch, m_heading)).TransformVector(mlVectorX);
  m_position = centre + direction * m_distance;
  m_focusPoint = centre;
}
