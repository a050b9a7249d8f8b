// Motion shader 0: keeps a planted foot from sliding. When a foot is set down the shader remembers where it
// is and which way the body faced; afterwards it twists the legs so that the foot keeps its heading while the
// body turns, and gives the ground movement the displacement velocity that keeps the foot where it was put
// down (by the pin strength, which eases toward its target by a tenth a frame). Without a planted foot it
// passes the robot's velocity through. Its seven leg controllers play on the robot's model; their procedural
// sources are this shader's own, one set for each robot.
#pragma once
#include "animation/AN_AnimationProcedural.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/player/states/GM_MorphonState.h"

#include <array>

class anAnimationActor;
class anAnimationControllerProcedural;
class anAnimationActorNodeData;

class gmMorphonMotionShaderFootslip : public gmMorphonState {
 public:
  enum FootDown : int { FootDown_Left = 0, FootDown_Right = 1, FootDown_None = 2 };
  static constexpr int c_legNodeCount = 7;
  static constexpr const char* c_legNodeNames[c_legNodeCount] = {"Pelvis", "LThigh", "LShin", "LFoot",
                                                                 "RThigh", "RShin",  "RFoot"};
  static constexpr float c_legWeights[c_legNodeCount] = {0.5f, 0.4f, 0.4f, 0.2f, 0.4f, 0.4f, 0.2f};
  static constexpr float c_maxStep = 3.0f;
  static constexpr float c_minStep = 0.005f;

  explicit gmMorphonMotionShaderFootslip(gmMorphonData* data);
  ~gmMorphonMotionShaderFootslip() override;

  // Plants the left or right foot (any other value unplants, not hard); the foot-down hook fires on a change.
  void SetFootDown(gmMorphonData* data, int foot, bool hard);
  void SetPinStrengthTarget(float target) { m_pinStrengthTarget = target; }
  // No displacement until the foot changes.
  void ReleasePin() { m_footPinReleased = true; }
  // The robot was put somewhere else (a teleport, a collision's push): the pinned foot is let go.
  void Teleport(gmMorphonData&, const mlVector3D&, const mlQuaternion&) override { ReleasePin(); }

  int GetPlantedFoot() const { return m_planted; }
  bool IsPinReleased() const { return m_footPinReleased; }
  const mlVector3D& GetPinnedPosition() const { return m_pinnedPosition; }
  float GetReferenceYaw() const { return m_referenceYaw; }
  float GetLeftTwist() const { return m_leftTwist; }
  float GetRightTwist() const { return m_rightTwist; }
  float GetPinStrength() const { return m_pinStrength; }
  void SetPinStrength(float strength) { m_pinStrength = strength; }
  // The rotation about Z given to leg node i this frame, in radians.
  float GetLegAngle(int i) const { return m_legAngles[i]; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
  void DoPostPostUpdate(gmMorphonData& data, float dt) override;
  void DoStop(gmMorphonData& data) override;

 private:
  static const char* FootName(int foot) { return foot == FootDown_Left ? "LFoot" : "RFoot"; }

  std::array<anAnimationProcedural, c_legNodeCount> m_sources;
  // The model the controllers play on; they are left alone once the robot has another.
  anAnimationActor* m_model = nullptr;
  std::array<anAnimationControllerProcedural*, c_legNodeCount> m_controllers{};
  std::array<float, c_legNodeCount> m_legAngles{};
  int m_planted = FootDown_None;
  mlVector3D m_pinnedPosition = mlVector3DZero;
  float m_referenceYaw = 0.0f;
  float m_leftTwist = 0.0f;
  float m_rightTwist = 0.0f;
  float m_pinStrengthTarget = 0.0f;
  float m_pinStrength = 0.0f;
  bool m_footPinReleased = false;
};
