#include "sound/game/GM_Event.h"

#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_EventSystem.h"

void gmEvent::Trigger() {
  // Every waiter is copied, however many there are: the store holds c_waitEntries entries in all, so the
  // copy has room for an event that holds them all.
  gmEventCallbackBase* copy[gmEventSystem::c_waitEntries];
  int count = 0;
  for (gmEventWaitEntry* entry = m_firstWaiter; entry != nullptr && count < gmEventSystem::c_waitEntries;
       entry = entry->next) {
    copy[count++] = entry->callback;
  }
  for (int i = 0; i < count; ++i) copy[i]->CallBack(this);
}
