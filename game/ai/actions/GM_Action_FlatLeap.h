// The common course of a flat leap to a landing point through one of the actor's evade commands (the dive and
// the shield arm's unwrapping): airborne from the start, the leap started once, done when the command stops.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/commands/GM_EvadeCommand.h"

class gmAction_FlatLeap : public gmAIAction {
 public:
  const mlVector3D& GetLanding() const { return m_landing; }

 protected:
  // State 0 marks the owner airborne and starts the leap with `modifier`; state 2 finishes once the command
  // held at `commandIndex` is missing or inactive. Any other state is fatal.
  void UpdateLeap(int commandIndex, gmEvadeCommand::OrientationModifier modifier);
  // The owner is no longer airborne.
  void EndLeap();

  int m_state = 0;
  mlVector3D m_landing = mlVector3DZero;
};
