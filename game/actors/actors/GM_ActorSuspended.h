// The placeholder body of a suspended AI creature: a bare animation actor (no prototype, controllers or
// animation) that only keeps the creature's place as a scene node under the non-rendering partition.
#pragma once
#include "game/actors/actors/GM_ActorBase.h"

class gmActorSuspended : public gmActorBase {
 public:
  gmActorSuspended();
  ~gmActorSuspended() override;

  bool IsSuspendedActor() const override { return true; }
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
};
