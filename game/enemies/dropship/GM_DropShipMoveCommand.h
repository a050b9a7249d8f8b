// The drop ship's active command: it does nothing, the flight being the actor's own, but keeps the actor's
// command slot filled so that what asks the active command finds one that is always active and moving.
#pragma once
#include "game/ai/commands/GM_MoveCommand.h"

class gmDropShipMoveCommand : public gmMoveCommand {
 public:
  gmDropShipMoveCommand() : gmMoveCommand(nullptr) { m_mode = &gmMoveCommand::NullMode; }
  ~gmDropShipMoveCommand() override = default;

  void Update(float) override {}
  void SnapStop() override {}
  bool IsActive() override { return true; }
  bool IsMoving() override { return true; }
  void Initialise() override {}
  float GetMaxSpeed() override { return 0.0f; }
  void Stop() override {}
  void Start(utPathResult*) override {}
  mlVector3D CurrentVelocity() override { return mlVector3DZero; }
  void NullMode(float) override {}
  void ActiveMode(float) override {}
};
