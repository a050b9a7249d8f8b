/*
 * Keeps the active flag and countdown behind the recorded commands: Started sets both, and Update
 * or SnapStop clears the flag.
 */
#include "game/ai/commands/GM_RecordedCommand.h"

#include "game/flow/executor/GM_CallRecord.h"

void gmRecordedCommand::Note(const std::string& call) const {
  gmCallRecord::Note(std::string(m_name) + "::" + call);
}

void gmRecordedCommand::Started(const std::string& call) {
  Note(call);
  ++m_starts;
  m_active = true;
  m_left = m_runTime;
  if (m_runTime > 0.0f) StartCommand();
}

void gmRecordedCommand::Update(float dt) {
  if (!m_active || m_runTime <= 0.0f) return;
  m_left -= dt;
  if (m_left <= 0.0f) m_active = false;
}

void gmRecordedCommand::SnapStop() {
  // Noted only while active, so stopping a command that has already ended adds no entry.
  if (m_active) Note("SnapStop");
  m_active = false;
}
