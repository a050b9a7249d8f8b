// The robot held in the final boss's tractor beam: in the glide pose, carried along the beam (the frame of
// the boss's node, X away from the boss) at the boss's beam speed, steered across it by the move stick and
// held to its axis beyond 470 units; spinning about its own Z at 10 degrees a second throughout. When the boss
// lets go it turns to face out along the beam, is flung out past 7600 units, turns upright and is handed to
// the powered glide; the boss may draw it back. A boss that disappears hands it to the powered glide as it
// flies.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/player/states/GM_MorphonState.h"

class gmActorBossDevourax;

class gmMorphonStateTractorBeam : public gmMorphonState {
 public:
  static constexpr const char* c_name = "TractorBeam";
  static constexpr float c_fleeDistance = 7600.0f;
  static constexpr float c_fleeOvershoot = 2000.0f;
  static constexpr float c_softLimit = 470.0f;
  static constexpr float c_pullSpan = 30.0f;
  static constexpr float c_steerStrength = 800.0f;
  static constexpr float c_spinRate = 0.1745329f;
  static constexpr float c_smoothing = 0.95f;
  static constexpr int c_camera = 16;
  static constexpr int c_statePoweredGlide = 19;
  static constexpr float c_halfPi = 1.5707963f;

  explicit gmMorphonStateTractorBeam(gmMorphonData* data);

  // The boss lets the robot go: flung out along the beam to 2000 past the flee distance in `seconds` (less
  // 0.5 above 1 s). Fatal for `seconds` ≤ 0, naming it.
  void TriggerFlee(float seconds);
  // The boss draws a fleeing robot back, turning it over 2 s.
  void UntriggerFlee();

  const mlVector3D& GetLocalPosition() const { return m_localPosition; }
  void SetLocalPosition(const mlVector3D& p) { m_localPosition = p; }
  const mlQuaternion& GetLocalRotation() const { return m_localRotation; }
  const mlVector3D& GetLocalVelocity() const { return m_localVelocity; }
  const mlVector3D& GetSteeringOffset() const { return m_steeringOffset; }
  float GetFleeSpeed() const { return m_fleeSpeed; }
  float GetBlend() const { return m_blend; }
  bool IsFleeing() const { return m_fleeing; }
  bool HasFled() const { return m_fled; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void HandleMoveInTractorBeam(gmMorphonData& data, float dt);

 private:
  // The beam's frame in the world (the last one seen when the boss is gone).
  mlTransform Frame(const gmMorphonData& data);
  static void Letterbox(bool in);

  mlVector3D m_localPosition = mlVector3DZero;
  mlQuaternion m_localRotation = mlQuaternionIdentity;
  mlQuaternion m_blendStartRotation = mlQuaternionIdentity;
  mlVector3D m_localVelocity = mlVector3DZero;
  mlVector3D m_steeringOffset = mlVector3DZero;
  mlVector3D m_targetUp = mlVector3D(-1.0f, 0.0f, 0.0f);
  mlQuaternion m_smoothedRotation = mlQuaternionIdentity;
  float m_blend = 0.0f;
  float m_blendDuration = 1.0f;
  float m_fleeDistance = c_fleeDistance;
  float m_fleeSpeed = 0.0f;
  bool m_fleeing = false;
  bool m_fled = false;
  mlTransform m_lastFrame;
};
