#include "game/actors/commands/GM_CommandTurn.h"

#include "game/flow/executor/GM_CallRecord.h"

void gmCommandTurn::SnapStop() {
  if (m_active) gmCallRecord::Note("gmCommandTurn::SnapStop");
  m_active = false;
}

bool gmCommandTurn::Start(const mlVector3D& target, bool, mlVector3D) {
  gmCallRecord::Note("gmCommandTurn::Start");
  m_target = target;
  m_active = true;
  return StartCommand();
}

void gmCommandTurn::Stop() {
  gmCallRecord::Note("gmCommandTurn::Stop");
  m_active = false;
}

bool gmCommandTurn::StartBasedOnTranslation(const mlVector3D& target, const mlVector3D&, bool) {
  gmCallRecord::Note("gmCommandTurn::StartBasedOnTranslation");
  m_target = target;
  m_active = true;
  return StartCommand();
}
