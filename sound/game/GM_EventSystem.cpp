/*
 * Keeps named events and the callbacks waiting on them in one fixed-size store that exists between
 * Startup and Shutdown. RegisterEvent finds or claims an event by name; WaitEvent and UnwaitEvent
 * move entries between one shared free list and the event's own list, which gmEvent::Trigger
 * walks. After start-up these moves only relink entries, without allocating. A generation number
 * tells callbacks whether their event belongs to the running store.
 */
#include "sound/game/GM_EventSystem.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_SimpleHashTable.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventCallback.h"

namespace gmEventSystemImpl {

struct Store {
  gmEvent events[gmEventSystem::c_eventSlots];
  utSimpleHashTable<gmEvent>* names = nullptr;
  gmEventWaitEntry* freeList = nullptr;
  gmEventWaitEntry entries[gmEventSystem::c_waitEntries];
};

Store* s_data = nullptr;
// Goes up at each start-up and is not reset by Shutdown, so a callback bound in an earlier store
// no longer matches. The first store has 1, which the 0 of an unbound callback cannot equal.
unsigned int s_generation = 0;

}  // namespace gmEventSystemImpl

using gmEventSystemImpl::s_data;

void gmEventSystem::Startup() {
  if (s_data != nullptr) return;
  s_data = new gmEventSystemImpl::Store;
  s_data->names = new utSimpleHashTable<gmEvent>(c_nameBuckets, c_eventSlots);
  // The entries chained in array order; the free list starts at the first.
  for (int i = 0; i < c_waitEntries; ++i) {
    s_data->entries[i].previous = nullptr;
    s_data->entries[i].next = i + 1 < c_waitEntries ? &s_data->entries[i + 1] : nullptr;
    s_data->entries[i].callback = nullptr;
  }
  s_data->freeList = &s_data->entries[0];
  ++gmEventSystemImpl::s_generation;
}

void gmEventSystem::Shutdown() {
  if (s_data == nullptr) return;
  // The table goes before the events it refers to. Event pointers handed out earlier are invalid
  // from here on.
  delete s_data->names;
  delete s_data;
  s_data = nullptr;
}

bool gmEventSystem::IsStarted() {
  return s_data != nullptr;
}

unsigned int gmEventSystem::GetGeneration() {
  return gmEventSystemImpl::s_generation;
}

gmEvent* gmEventSystem::RegisterEvent(const qorString& name) {
  if (s_data == nullptr) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmEventSystem: event \"%s\" registered before start-up\n", name.c_str()));
    qorFatalErrorMinimal();
  }
  // Searching first makes all users of a name share one event.
  if (gmEvent* found = s_data->names->Find(name)) return found;
  for (gmEvent& event : s_data->events) {
    if (event.m_state != gmEvent::State_Free) continue;
    event.m_state = gmEvent::State_Registered;
    // Set before Insert, which is given only the event and no separate name.
    event.m_name = name;
    s_data->names->Insert(&event);
    return &event;
  }
  return nullptr;
}

// The event must come from the running store: only null is caught here, and gmEventCallback
// compares generations before it calls. A callback that waits twice takes two entries and is
// called twice.
void gmEventSystem::WaitEvent(gmEvent* event, gmEventCallbackBase* callback) {
  if (s_data == nullptr || event == nullptr) return;
  gmEventWaitEntry* entry = s_data->freeList;
  if (entry == nullptr) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmEventSystem: no wait entry left for event \"%s\": all %d are in use\n",
                                       event->m_name.c_str(), c_waitEntries));
    qorFatalErrorMinimal();
  }
  s_data->freeList = entry->next;
  if (s_data->freeList != nullptr) s_data->freeList->previous = nullptr;
  entry->previous = nullptr;
  entry->next = nullptr;
  entry->callback = callback;
  event->m_state = gmEvent::State_Waited;
  // The first waiter keeps its place and newcomers go in second: A, B and C waiting in turn give
  // the list A, C, B, which is also the order of the calls.
  gmEventWaitEntry* first = event->m_firstWaiter;
  if (first == nullptr) {
    event->m_firstWaiter = entry;
    return;
  }
  // Directly behind the first waiter.
  entry->previous = first;
  entry->next = first->next;
  if (first->next != nullptr) first->next->previous = entry;
  first->next = entry;
}

// Removes one entry, the first that matches, so a callback that waited twice needs two calls. One
// that is not waiting changes nothing.
void gmEventSystem::UnwaitEvent(gmEvent* event, gmEventCallbackBase* callback) {
  if (s_data == nullptr || event == nullptr) return;
  gmEventWaitEntry* entry = event->m_firstWaiter;
  while (entry != nullptr && entry->callback != callback) entry = entry->next;
  if (entry == nullptr) return;
  // Removing the head moves the list start to the next waiter; when none is left, the event falls
  // back from waited on to registered.
  if (entry == event->m_firstWaiter) {
    event->m_firstWaiter = entry->next;
    if (event->m_firstWaiter == nullptr) event->m_state = gmEvent::State_Registered;
  }
  if (entry->previous != nullptr) entry->previous->next = entry->next;
  if (entry->next != nullptr) entry->next->previous = entry->previous;
  entry->previous = nullptr;
  entry->next = nullptr;
  entry->callback = nullptr;
  // Back to the free list, directly behind its first entry.
  gmEventWaitEntry* first = s_data->freeList;
  // The free list is empty when all entries were in use; the returned one then becomes its head.
  // Otherwise it goes in second: F1, F2 with E returned becomes F1, E, F2.
  if (first == nullptr) {
    s_data->freeList = entry;
    return;
  }
  entry->previous = first;
  entry->next = first->next;
  if (first->next != nullptr) first->next->previous = entry;
  first->next = entry;
}

bool gmEventSystem::IsWaiting(const gmEvent* event, const gmEventCallbackBase* callback) {
  if (s_data == nullptr || event == nullptr) return false;
  for (const gmEventWaitEntry* entry = event->m_firstWaiter; entry != nullptr; entry = entry->next) {
    if (entry->callback == callback) return true;
  }
  return false;
}

// Counts by walking the list. With nothing waiting it equals c_waitEntries, and each wait lowers
// it by one.
int gmEventSystem::GetFreeWaitEntryCount() {
  if (s_data == nullptr) return 0;
  int count = 0;
  for (const gmEventWaitEntry* entry = s_data->freeList; entry != nullptr; entry = entry->next) ++count;
  return count;
}

// A second binding would replace the remembered event while entries might still wait on the old
// one, where StopWaiting would not look for them.
void gmEventCallback_FatalError_AlreadyInitialised() {
  qorPlatformOutputDebugString("gmEventCallback: initialised twice\n");
  qorFatalErrorMinimal();
}
