// The shield-arm soldier's attack: both forearm lasers fire together, a volley per start, at the release
// instant of the shooting clip. The flag is kept for the owner.
#pragma once
#include "game/ai/commands/GM_AttackSimpleGun.h"

class gmAttackShieldArmLasers : public gmAttackSimpleGun {
 public:
  gmAttackShieldArmLasers(gmActorSimple* actor, bool flag) : gmAttackSimpleGun(actor), m_flag(flag) {}

  // Counts each volley it starts.
  bool Start() override;

  bool GetFlag() const { return m_flag; }
  int GetVolleys() const { return m_volleys; }

 private:
  bool m_flag;
  int m_volleys = 0;
};
