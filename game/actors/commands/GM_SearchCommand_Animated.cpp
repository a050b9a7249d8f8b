#include "game/actors/commands/GM_SearchCommand_Animated.h"

#include "game/flow/executor/GM_CallRecord.h"

void gmSearchCommand_Animated::Start() {
  gmCallRecord::Note("gmSearchCommand_Animated::Start");
  m_active = true;
  StartCommand();
}
