// The companion robot's actor, lent by the actor pool manager to the companion creature. Least form: the
// companion it was made for and its movement state by index (1 follow, 9 into the Fusebond link, 10 linked),
// which the player robot reads and sets for the link.
#pragma once
#include "game/actors/GM_ActorBase.h"

class gmSidekickActor : public gmActorBase {
 public:
  explicit gmSidekickActor(unsigned short companionId);

  static constexpr int c_stateFollow = 1;
  static constexpr int c_stateIntoFusebond = 9;
  static constexpr int c_stateFusebond = 10;

  unsigned short GetSidekickID() const { return m_companionId; }
  int GetCurrentState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  // Docking (9) or docked (10).
  bool IsLinking() const { return m_state == c_stateIntoFusebond || m_state == c_stateFusebond; }

 private:
  unsigned short m_companionId;
  int m_state = c_stateFollow;
};
