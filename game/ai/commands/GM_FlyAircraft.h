// Flying like an aircraft along a path: the actor's move command while it flies. It flies straight to the
// path's end (or a point) at its record's speed, as a flight to a position does.
#pragma once
#include "game/ai/commands/GM_FlyToPosition.h"

class gmFlyAircraft : public gmFlyToPosition {
 public:
  using gmFlyToPosition::gmFlyToPosition;
};
