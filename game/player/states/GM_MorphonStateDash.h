// The robot's dash: a short burst at the character's "DashSpeed" along the move stick (along the aim when the
// stick is centred) for "DashTime" seconds, aiming all the while, then a skid. A dash against the aim (more
// than 110° from it) plays "DashBackward" and keeps the robot facing the aim. A dash started within
// "DashTime" + 1.5 s of the last one's start raises the chain count. No companion is used or recharged in it.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/player/states/GM_MorphonStateAim.h"

class gmMorphonStateDash : public gmMorphonStateAim {
 public:
  static constexpr const char* c_name = "Dash";
  static constexpr const char* c_forwardAnimation = "Dash";
  static constexpr const char* c_backwardAnimation = "DashBackward";
  static constexpr float c_backwardAngle = 1.9198622f;
  static constexpr float c_chainGrace = 1.5f;
  static constexpr float c_turnRate = 25.132742f;
  static constexpr int c_camera = 5;
  static constexpr float c_cameraBlend = 0.5f;
  static constexpr float c_fadeIn = 0.1f;
  static constexpr int c_stateSkid = 6;

  explicit gmMorphonStateDash(gmMorphonData* data);

  bool RechargeGizmite(gmMorphonData&, std::uint64_t) override { return false; }
  bool IsBackward() const { return m_backward; }
  float GetDashHeading() const { return m_heading; }
  float GetTimeLeft() const { return m_timer; }

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;

 private:
  mlVector3D m_direction = mlVector3DZero;
  float m_heading = 0.0f;
  float m_timer = 0.0f;
  bool m_backward = false;
};
