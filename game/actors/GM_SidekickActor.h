// The companion robot's actor, lent by the actor pool manager to the companion creature. Least form: the
// companion it was made for.
#pragma once
#include "game/actors/GM_ActorBase.h"

class gmSidekickActor : public gmActorBase {
 public:
  explicit gmSidekickActor(unsigned short companionId);

  unsigned short GetSidekickID() const { return m_companionId; }

 private:
  unsigned short m_companionId;
};
