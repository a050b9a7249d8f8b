// Flying like an aircraft: always along its own nose, turning by banking (a smoothed bank drives the yaw rate
// and the roll) towards a look-ahead point on a curve built for its turning radius, pulled onto the curve
// more strongly as it nears the end. A new path in mid-flight keeps its speed; it brakes to a stop at the end
// of its path only when told to (StopAtEnd after its last Start or SetNewPath). Its record needs a turn rate
// and a bank angle above 0. Modes: starting, accelerating, coasting, decelerating, stopping, stopped.
#pragma once
#include "game/ai/commands/GM_FlyingCommand.h"

class gmFlyAircraft : public gmFlyingCommand {
 public:
  // The look-ahead point starts this far along a new curve; the curve keeps this clearance.
  static constexpr float c_lookAhead = 20.0f;
  static constexpr float c_clearance = 10.0f;
  // The bank's acceleration, per second squared.
  static constexpr float c_bankAcceleration = 2.0f;

  gmFlyAircraft(gmActorSimple* actor, const gmFlyingCommandStaticData* data);

  void Initialise() override;
  bool IsActive() override;
  void Start(utPathResult* path) override;
  using gmFlyingCommand::Start;
  void Stop() override;
  void SetNewPath(utPathResult* path) override;
  bool Stopping() override;
  void RenderSmoothPath() override;
  void InitialiseSmoothPath(utPathResult* path) override;
  void DoFlyingMode(float dt) override;
  void UpdateVelocity(float dt) override;
  mlVector3D TotalVelocity(float dt) override;

  void StopAtEnd() { m_stopAtEnd = true; }
  void TurnWithBank(float dt);

  void StartingMode(float dt);
  void AcceleratingMode(float dt);
  void CoastingMode(float dt);
  void DeceleratingMode(float dt);
  void StoppingMode(float dt);
  void StoppedMode(float dt);

  static const FlyMode c_startingMode;
  static const FlyMode c_acceleratingMode;
  static const FlyMode c_coastingMode;
  static const FlyMode c_deceleratingMode;
  static const FlyMode c_stoppingMode;
  static const FlyMode c_stoppedMode;

  bool GetStopAtEnd() const { return m_stopAtEnd; }
  const mlVector3D& GetLookAheadTarget() const { return m_lookAheadTarget; }
  const mlVector3D& GetPathPoint() const { return m_pathPoint; }
  float GetHeading() const { return m_heading; }
  float GetBank() const { return m_bank; }
  float GetBankRate() const { return m_bankRate; }
  // Tests place the look-ahead point where the case needs it.
  void SetLookAheadTargetForTest(const mlVector3D& target) { m_lookAheadTarget = target; }

 private:
  void ResetToActor(utPathResult* path);

  bool m_stopAtEnd = false;
  utSplineCaret m_lookAheadCaret;
  mlVector3D m_lookAheadTarget = mlVector3DZero;
  mlVector3D m_pathPoint = mlVector3DZero;
  mlVector3D m_toPathDirection = mlVector3DZero;
  float m_heading = 0.0f;
  float m_bank = 0.0f;
  float m_bankRate = 0.0f;
};
