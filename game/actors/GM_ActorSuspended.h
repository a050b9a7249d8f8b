// The placeholder a suspended AI creature holds instead of a body: it only keeps the creature's place.
#pragma once
#include "game/actors/GM_ActorBase.h"

class gmActorSuspended : public gmActorBase {
 public:
  bool IsSuspendedActor() const override { return true; }
};
