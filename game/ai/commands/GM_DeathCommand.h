// The interface of death commands: never active nor moving; while it is the active command every actor
// update marks the actor dead again.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"

#include <vector>

class gmDamageDetails;

class gmDeathCommand : public gmCommandBase {
 public:
  explicit gmDeathCommand(gmActorSimple* actor) : gmCommandBase(actor) {}

  void Update(float dt) override;
  void SnapStop() override {}
  bool IsActive() override { return false; }
  bool IsMoving() override { return false; }
  // The damage and hit positions are for derived death commands.
  virtual bool Start(const gmDamageDetails& damage, std::vector<mlVector3D>* hitPositions);
};
