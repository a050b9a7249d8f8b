#include "game/ai/commands/GM_AttackShieldArmLasers.h"

bool gmAttackShieldArmLasers::Start() {
  const bool started = gmAttackSimpleGun::Start();
  if (started) ++m_volleys;
  return started;
}
