// What every search command offers: started, the actor looks about for a while (by animations, or by turning
// its body and sweeping a beam) and the command stays active until the look is over. The search plan step
// starts it through the actor's search-command accessor and waits while it is active.
// Derived commands in other folders override by position: keep the order of the virtual operations.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmSearchCommand : public gmCommandBase {
 public:
  using gmCommandBase::gmCommandBase;

  // Begins the look about and makes the command the actor's active one; true.
  virtual bool Start() = 0;
  // Ends the look about at once.
  virtual void Stop() = 0;
};
