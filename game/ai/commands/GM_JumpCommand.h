// The base of the jump commands: the AI's jump plan step starts a jump along a path it has worked out, and
// can end it early. The soldiers' jump (gmShadelingJump, game/enemies/commands) is the one the bodies make.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class utCubicBezierData;

class gmJumpCommand : public gmCommandBase {
 public:
  using gmCommandBase::gmCommandBase;

  virtual bool Start(const utCubicBezierData& path) = 0;
  virtual void Stop() = 0;
};
