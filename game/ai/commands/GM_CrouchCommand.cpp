#include "game/ai/commands/GM_CrouchCommand.h"

#include <string>
void gmCrouchCommand::Start(float) {
  Started("Start");
}

void gmCrouchCommand::Stop() {
  Note("Stop");
  SetActive(false);
}
