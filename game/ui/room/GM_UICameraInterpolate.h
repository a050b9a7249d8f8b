// The front end's camera in use: it glides from where it is to its targets with an ease-out, covering the
// fraction dt x speed of the remaining way each update; speed 0 takes targets at once.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ui/room/GM_UICamera.h"

class gmUICameraInterpolate : public gmUICamera {
 public:
  static constexpr char c_className[] = "UICameraInterpolate";

  gmUICameraInterpolate();
  void doUpdate(float dt) override;
  void SetSpeed(float speed) override { m_speed = speed; }
  float GetSpeed() const override { return m_speed; }
  void SetTargetPosition(const mlVector3D& position) override;
  void SetTargetOrientation(const mlQuaternion& orientation) override;
  // A glide to the way point from where the camera is; null does nothing.
  void SetTargetNode(gmUICameraWayPoint* wayPoint) override;
  void SetTargetFieldOfView(float degrees) override;
  // The camera's placement, then "TargetPosition:" and "TargetOrientation:".
  void SerialiseData(pkSerialiser& s) override;

  float GetProgress() const { return m_progress; }
  const mlVector3D& GetTargetPosition() const { return m_targetPosition; }
  const mlQuaternion& GetTargetOrientation() const { return m_targetOrientation; }

 private:
  float m_speed = 1.0f;
  float m_progress = 1.0f;
  mlVector3D m_startPosition{0.0f, 0.0f, 0.0f};
  mlVector3D m_targetPosition{0.0f, 0.0f, 0.0f};
  mlQuaternion m_startOrientation = mlQuaternionIdentity;
  mlQuaternion m_targetOrientation = mlQuaternionIdentity;
  float m_startFieldOfView = c_defaultFieldOfView;
  float m_targetFieldOfView = c_defaultFieldOfView;
};

struct gmUICameraInterpolateMaker {
  static gxSceneNode* CreateInstance();
};
