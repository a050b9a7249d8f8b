#include "game/actors/GM_SearchCommand_Animated.h"

#include "game/flow/GM_CallRecord.h"

void gmSearchCommand_Animated::Start() {
  gmCallRecord::Note("gmSearchCommand_Animated::Start");
  m_active = true;
  StartCommand();
}
