// The base of the drop commands: a body let go in the air falls to the ground and lands. The AI's drop plan
// step starts it and asks where the body will come down. The soldiers' drop from the sky
// (gmDropFromSkyCommand, game/enemies/commands) is the one the bodies make.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"

class gmDropCommand : public gmCommandBase {
 public:
  using gmCommandBase::gmCommandBase;

  virtual bool Start() = 0;
  virtual void Stop() = 0;
  // The point the body will land on.
  virtual mlVector3D GetFinalPosition() = 0;
};
