// The spider tank's walk along a path: a steering path over the tanks' shared tuning moves the body (its
// height is the legs' business), the body's +X follows the steering heading while walking and turns its side
// nearest the enemy towards it while braking, and the "Walk" clip's weight is the speed over the top speed.
// Sounds may be set at times of the walk clip (the tank sets none).
#pragma once
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"

class gmActorSpiderTank;
class gmSpiderTankClipSounds;

class gmSpiderTankMove : public gmMoveCommand {
 public:
  static constexpr float c_stopTurnFactor = 0.025f;
  gmSpiderTankMove(gmActorSimple* actor, utSteeringPath_StaticData* data);
  ~gmSpiderTankMove() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode == &gmMoveCommand::ActiveMode; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override;
  float GetMaxSpeed() override { return m_steeringPath.staticData->maxSpeed; }
  void Stop() override;
  void Start(utPathResult* path) override;
  // The target is not used: the walk follows the path.
  using gmMoveCommand::Start;
  mlVector3D CurrentVelocity() override { return mlVector3DZero; }
  void RenderSmoothPath() override { m_steeringPath.Render(); }
  bool Stopping() override { return m_stopping; }
  void NullMode(float) override {}
  void ActiveMode(float dt) override;

  utSteeringPath& GetSteering() { return m_steeringPath; }
  gmSpiderTankClipSounds* GetSounds() { return m_sounds; }

 private:
  gmActorSpiderTank* Tank() const;
  void UpdateFacing();

  utSteeringPath m_steeringPath;
  bool m_stopping = false;
  gmSpiderTankClipSounds* m_sounds;
};
