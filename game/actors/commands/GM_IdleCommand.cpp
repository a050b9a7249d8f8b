#include "game/actors/commands/GM_IdleCommand.h"

#include "game/flow/executor/GM_CallRecord.h"

#include <string>

void gmIdleCommand::Start() {
  gmCallRecord::Note("gmIdleCommand::Start(" + std::to_string(m_idleType) + ")");
  m_active = true;
  gmCommandBase::StartCommand();
}

void gmIdleCommand::Stop() {
  gmCallRecord::Note("gmIdleCommand::Stop");
  m_active = false;
}
