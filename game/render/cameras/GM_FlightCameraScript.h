// The common base of the flying robot's cameras (gliding, jet pack): it follows one player robot, turned with
// the robot's aim; the camera stick looks about through two springs and the look-behind command turns it
// round. The camera hangs at an offset from an anchor the concrete camera moves, and looks ahead along its
// own forward axis. The concrete cameras choose the anchor, the offset, the view and the blur.
#pragma once
#include "foundation/maths/UT_Spring.h"
#include "game/render/cameras/GM_CameraScript.h"

class gmMorphonCreature;

class gmFlightCameraScript : public gmCameraScript {
 public:
  static constexpr float c_springStiffness = 20.0f;
  static constexpr float c_springDamping = 9.0f;
  // 70 and 90 degrees of look at a full stick.
  static constexpr float c_lookPitch = 1.22173f;
  static constexpr float c_lookYaw = 1.5707964f;
  static constexpr int c_commandLookBehind = 56;

  ~gmFlightCameraScript() override = default;

  // Takes the creature's robot (none for another creature) and starts from view 0's camera with the
  // character's field of view.
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  const mlVector3D& GetAnchor() const { return m_anchor; }
  const utSpring& GetPitchSpring() const { return m_pitchSpring; }
  const utSpring& GetYawSpring() const { return m_yawSpring; }

 protected:
  gmFlightCameraScript();

  // One update of the look springs (the stick's vertical look turned over when `invertLook`) and of the aim
  // (held while fading out), then the camera placed at `offset` from the anchor in the look's frame, looking
  // `focusDistance` ahead.
  void FollowLook(float dt, const gmMorphonCreature& robot, bool invertLook, const mlVector3D& offset,
                  float focusDistance);

  gmCreatureBase* m_targetCreature = nullptr;
  gmMorphonCreature* m_targetRobot = nullptr;
  mlVector3D m_anchor = mlVector3DZero;

 private:
  mlQuaternion m_aimRotation = mlQuaternionIdentity;
  utSpring m_pitchSpring;
  utSpring m_yawSpring;
};
