/*
 * Moves the camera around a node from its present position, by zoom, then turn, then tilt, each
 * acting on the result of the one before. The steps are per update and not scaled by dt. Without a
 * node the camera holds still; without an input manager it only keeps its focus on the node.
 */
#include "game/render/cameras/GM_OrbitScript.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cmath>

gmOrbitScript::gmOrbitScript(const gxSceneNode* node, mlAxis, float) : m_node(node) {
  m_position = mlVector3D(1.0f, 0.0f, 0.0f);
  m_fieldOfView = 70.0f;
}

void gmOrbitScript::SetTarget(gmCreatureBase*, gxSceneNode* node) {
  m_node = node;
}

void gmOrbitScript::DoUpdate(float, const mlVector3D&, const mlQuaternion& cameraOrientation, float) {
  if (m_node == nullptr) return;
  const mlVector3D centre = gxSceneUtil::GetWorldSpacePosition(m_node) + m_centreOffset;
  const gmInputManager* input = gmInputManager::GetInstance();
  float a = input != nullptr ? 0.5f * input->GetAxis(-1, c_commandTurn) : 0.0f;
  float b = input != nullptr ? 0.5f * input->GetAxis(-1, c_commandTilt) : 0.0f;
  const float c = input != nullptr ? -0.5f * input->GetAxis(-1, c_commandZoom) : 0.0f;
  // Cubing keeps the sign and softens small inputs: an axis value of 1 becomes 0.125, a value of
  // 0.5 only about 0.016.
  a = a * a * a;
  b = b * b * b;
  constexpr float kQuarterTurnHalf = mlPi / 4.0f;
  // An axis value of -1 makes c 0.5 and closes an eighth of the distance; +1 moves away by an
  // eighth.
  m_position += (centre - m_position) * (0.25f * c);
  m_position = centre + gmCameraScriptUtil::RotationZ(a * kQuarterTurnHalf).TransformVector(m_position - centre);
  mlVector3D side = cameraOrientation.TransformVector(mlVectorY);
  // A side axis that cannot be normalised gives no valid rotation, so the tilt is skipped.
  if (side.NormaliseSafe()) {
    const float angle = -b * kQuarterTurnHalf;
    // An axis-angle quaternion, scalar part first; it takes half the angle and needs the unit axis
    // made above.
    const mlQuaternion tilt(std::cos(0.5f * angle), side.x * std::sin(0.5f * angle), side.y * std::sin(0.5f * angle),
                            side.z * std::sin(0.5f * angle));
    m_position = centre + tilt.TransformVector(m_position - centre);
  }
  m_focusPoint = centre;
}
