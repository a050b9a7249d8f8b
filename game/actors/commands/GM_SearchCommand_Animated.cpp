#include "game/actors/commands/GM_SearchCommand_Animated.h"

void gmSearchCommand_Animated::Start() {
  m_active = true;
  m_time = 0.0f;
  StartCommand();
}

void gmSearchCommand_Animated::Update(float dt) {
  if (!m_active) return;
  // A search that never ended would hold its action, and the soldier's plan, for ever.
  m_time += dt > 0.0f ? dt : 0.0f;
  if (m_time >= c_searchTime) m_active = false;
}
