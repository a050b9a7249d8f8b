// The placeholder a suspended AI creature holds instead of a body: it only keeps the creature's place.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "game/actors/GM_ActorBase.h"

class gmActorSuspended : public gmActorBase {
 public:
  // An empty node that keeps the place.
  gmActorSuspended() { SetAnimationActor(new anAnimationActor()); }
  bool IsSuspendedActor() const override { return true; }
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override {
    gmActorBase::DoInitialise(position, orientation, creature);
    SetPosition(position);
    SetOrientation(orientation);
  }
};
