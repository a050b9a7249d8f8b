#include "game/actors/commands/GM_CommandTurn.h"

void gmCommandTurn::SnapStop() { m_active = false; }

bool gmCommandTurn::Start(const mlVector3D& target, bool, mlVector3D) {
  m_target = target;
  m_active = true;
  return StartCommand();
}

void gmCommandTurn::Stop() { m_active = false; }

bool gmCommandTurn::StartBasedOnTranslation(const mlVector3D& target, const mlVector3D&, bool) {
  m_target = target;
  m_active = true;
  return StartCommand();
}
