#include "game/ai/commands/GM_Command_RideJetBike.h"

#include <string>

bool gmCommand_RideJetBike::StartCommand() {
  if (IsActive()) return false;
  Note("StartCommand " + std::to_string(m_data != nullptr ? m_data->ridingAnim : -1));
  SetActive(true);
  return gmRecordedCommand::StartCommand();
}
