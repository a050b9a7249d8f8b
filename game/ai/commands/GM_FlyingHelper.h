// The flight state every flying command keeps (speed, direction of travel, the cosine of one frame's turn, its
// tuning record, the engine's voice) and the steps its modes are built from: the start gate, the accelerate
// step with the low-health boost, the animation hold, the arrival test at the braking point and the decelerate
// step; turning towards a point without banking, and stopping the flight.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_FlightSounds.h"
#include "game/ai/commands/GM_FlyingCommandStaticData.h"

class gmActorSimple;
class gmAnimationMixer;

class gmFlyingHelper {
 public:
  // The frame time the turn threshold is worked out for.
  static constexpr float c_thresholdFrameTime = 0.0333f;
  // Closer than this (squared, horizontally) a target is not turned to.
  static constexpr float c_minTurnDistanceSquared = 0.0025f;
  // The arrival and stop tests reach at least this far (squared).
  static constexpr float c_minArrivalSquared = 0.04f;

  gmFlyingHelper(gmActorSimple* actor, const gmFlyingCommandStaticData* data) : m_flyer(actor), m_staticData(data) {}
  virtual ~gmFlyingHelper() = default;

  virtual void DoFlyingMode(float dt) = 0;
  virtual void UpdateVelocity(float dt) = 0;
  // This frame's displacement.
  virtual mlVector3D TotalVelocity(float dt) = 0;

  // Turns the node about its Z axis towards `target` at the record's turn rate, snapping onto it within one
  // frame's turn; nothing with no turn rate or a target nearer than 0.05 horizontally.
  void TurnNoBank(const mlVector3D& target, float dt);
  // Speed 0 and the engine voice stopped.
  void StopFlight();

  float GetSpeed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }
  const mlVector3D& GetDirection() const { return m_direction; }
  float GetTurnThreshold() const { return m_turnThreshold; }
  const gmFlyingCommandStaticData* GetStaticData() const { return m_staticData; }
  unsigned int GetEngineVoice() const { return m_engineVoice.GetEngineVoice(); }
  // 2 below the record's boost health fraction, else 1.
  float BoostFactor() const;

 protected:
  // Direction zero, speed 0 and the turn threshold from the record's turn rate.
  void ResetFlight();
  // The record's animation from its start.
  void StartFlightAnimation();
  // Passed without an animation or once it has played its start fraction; plays the start sound then.
  bool StartGate();
  // True when top speed is reached (the engine loop starts then).
  bool AccelerateStep(float dt);
  void FreezeAnimation();
  void ResumeAnimation();
  // True at the braking point before `finalTarget`; plays the arrive sound then.
  bool ArrivalTest(float dt, const mlVector3D& finalTarget);
  // True once stopped (speed 0).
  bool DecelerateStep(float dt, const mlVector3D& finalTarget);
  // Moves the node by `displacement` and keeps the engine voice with it.
  void MoveBy(const mlVector3D& displacement);
  void FollowEngine();
  float DistanceSquaredTo(const mlVector3D& point) const;
  gmAnimationMixer* FlightMixer() const;

  gmActorSimple* m_flyer;
  mlVector3D m_direction = mlVector3DZero;
  float m_speed = 0.0f;
  float m_turnThreshold = 1.0f;
  const gmFlyingCommandStaticData* m_staticData;
  gmFlightSounds m_engineVoice;
};
