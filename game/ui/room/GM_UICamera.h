// The front-end room's camera: it stands on a target way point, following it every update. The
// interpolating camera glides there instead; the fly camera is steered by the pad.
#pragma once
#include "graphics/scene/GX_Camera.h"

class gmUICameraWayPoint;
class mlQuaternion;
class mlVector3D;

class gmUICamera : public gxCamera {
 public:
  static constexpr char c_className[] = "UICamera";
  static constexpr float c_defaultFieldOfView = 70.0f;
  static constexpr float c_nearClip = 0.1f;
  static constexpr float c_farClip = 100.0f;

  gmUICamera();
  // Follows the target way point's world place and its field of view.
  virtual void doUpdate(float dt);
  // Ignored: this camera takes its targets at once.
  virtual void SetSpeed(float) {}
  virtual float GetSpeed() const { return 0.0f; }
  virtual void SetTargetPosition(const mlVector3D& position);
  virtual void SetTargetOrientation(const mlQuaternion& orientation);
  // Takes the way point's orientation, position and field of view; null does nothing.
  virtual void SetTargetNode(gmUICameraWayPoint* wayPoint);
  virtual void SetTargetFieldOfView(float degrees);

  // The placement data of a way point.
  void SerialiseData(pkSerialiser& s) override;

  gmUICameraWayPoint* GetTargetNode() const { return m_target; }

 protected:
  void FollowTarget();
  gmUICameraWayPoint* m_target = nullptr;
};

struct gmUICameraMaker {
  static gxSceneNode* CreateInstance();
};
