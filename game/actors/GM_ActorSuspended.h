// The placeholder body of a suspended AI creature: a bare animation actor (no prototype, controllers or
// animation) that only keeps the creature's place as a scene node under the non-rendering partition.
#pragma once
#include "game/actors/GM_ActorBase.h"

class anAnimationActor;

class gmActorSuspended : public gmActorBase {
 public:
  gmActorSuspended();
  ~gmActorSuspended() override;

  void Startup() {}
  bool IsSuspendedActor() const override { return true; }
  anAnimationActor* GetAnimationActor() const { return m_animationActor; }

 protected:
  void DoInitialise() override;
  void DoUninitialise() override;

 private:
  anAnimationActor* m_animationActor = nullptr;
};
