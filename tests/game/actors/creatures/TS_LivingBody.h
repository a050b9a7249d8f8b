// The body of the seat tests' riders: a plain placed body with health left, since only a creature with health
// left is invited to a seat. The rider lends it to itself (SetActor) and takes it back before it goes.
// Header-only.
#pragma once
#include "tests/game/ai/squads/TS_SquadMember.h"

namespace tsSeat {

class LivingBody : public tsSquad::Body {
 public:
  LivingBody(gmCreatureBase* owner, const mlVector3D& at) {
    Initialise(at, mlQuaternionIdentity, owner);
    SetMaxHealth(100.0f);
    SetHealth(100.0f);
  }
  ~LivingBody() override { Uninitialise(); }
};

}  // namespace tsSeat
