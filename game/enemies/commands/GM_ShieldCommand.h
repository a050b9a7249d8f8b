// What a soldier's blocking command offers the AI's shield action: raise the guard, lower it, end it at once,
// take a melee blow on it while it is held, and tell how long a blow's reaction plays.
// Derived commands in other folders override by position: keep the order of the virtual operations.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmShieldCommand : public gmCommandBase {
 public:
  using gmCommandBase::gmCommandBase;

  void Update(float dt) override = 0;
  void SnapStop() override = 0;
  bool IsActive() override = 0;
  bool IsMoving() override = 0;
  void Initialise() override = 0;
  // Raises the guard; the argument is not used. True when it started.
  virtual bool Start(float unused) = 0;
  // Lowers the guard; the command stays active until the lowering has played.
  virtual void Stop() = 0;
  // A blow while the guard is held: 1 pushes the soldier back, 0 does not.
  virtual void ApplyMeleeImpact(int kind) = 0;
  // Seconds the reaction to one blow plays.
  virtual float GetBlockImpactLength() = 0;
  virtual bool SnapToSquat() = 0;
};
