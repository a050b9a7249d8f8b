#include "sound/game/GM_Event.h"

#include "sound/game/GM_EventCallback.h"

#include <algorithm>

void gmEvent::Trigger() {
  // A callback may stop waiting (or start another) while it runs.
  const std::vector<gmEventCallbackBase*> waiting = m_waiting;
  for (gmEventCallbackBase* callback : waiting)
    if (IsWaiting(callback)) callback->CallBack(this);
}

void gmEvent::AddWaiting(gmEventCallbackBase* callback) {
  if (!IsWaiting(callback)) m_waiting.push_back(callback);
}

void gmEvent::RemoveWaiting(gmEventCallbackBase* callback) {
  m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), callback), m_waiting.end());
}

bool gmEvent::IsWaiting(const gmEventCallbackBase* callback) const {
  return std::find(m_waiting.begin(), m_waiting.end(), callback) != m_waiting.end();
}
