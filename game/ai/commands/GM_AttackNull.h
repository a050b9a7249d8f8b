// The attack of an actor that cannot attack: starting it only makes it the active command; it is never
// active.
#pragma once
#include "game/ai/commands/GM_AttackCommand.h"

class gmAttackNull : public gmAttackCommand {
 public:
  using gmAttackCommand::gmAttackCommand;

  void Update(float) override {}
  void SnapStop() override {}
  bool IsActive() override { return false; }
  bool IsMoving() override { return false; }
  void Initialise() override {}
  bool Start() override { return StartCommand(); }
  virtual void Stop() {}
};
