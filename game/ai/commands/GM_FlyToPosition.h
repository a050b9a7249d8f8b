// Flying like a hovering craft: straight at a carrot that runs along the smoothed path ahead of the flyer,
// its body turned towards the path's end without banking, always braking to a stop at the end of the path.
// Modes: starting, accelerating, coasting, decelerating, stopping, stopped. Debug lines, with the creature's
// object id, as it starts and as it reaches its braking point:
//   "gmFlyToPosition: <id> flies to (x, y, z) at <top speed>, sound <start>, engine <loop>"
//   "gmFlyToPosition: <id> arrives at (x, y, z), sound <arrive>"
#pragma once
#include "game/ai/commands/GM_FlyingCommand.h"

class gmFlyToPosition : public gmFlyingCommand {
 public:
  // The carrot starts this far along the curve.
  static constexpr float c_carrotLead = 10.0f;

  gmFlyToPosition(gmActorSimple* actor, const gmFlyingCommandStaticData* data);

  void Initialise() override;
  bool IsActive() override;
  // Nothing without a path: the carrot runs along it.
  void Start(utPathResult* path) override;
  using gmFlyingCommand::Start;
  void Stop() override;
  bool Stopping() override;
  void DoFlyingMode(float dt) override;
  void UpdateVelocity(float dt) override;
  mlVector3D TotalVelocity(float dt) override;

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

  const gmFlyingCommandStaticData* GetData() const { return m_staticData; }
  const mlVector3D& GetCarrot() const { return m_carrot; }
  int GetStarts() const { return m_starts; }

 private:
  void TurnToEnd(float dt);
  void ReportArrival();

  mlVector3D m_carrot = mlVector3DZero;
  int m_starts = 0;
};
