// The store of the game's named events for one level: 250 event slots, a name table over them, and 400
// wait entries shared by all events. An event is registered by name on first use and keeps its slot until
// the store is shut down.
#pragma once
#include "foundation/support/QOR_String.h"

class gmEvent;
class gmEventCallbackBase;

class gmEventSystem {
 public:
  static constexpr int c_eventSlots = 250;
  static constexpr int c_waitEntries = 400;
  static constexpr int c_nameBuckets = 256;
  // Kept for the sound layer's callers.
  static constexpr int kEventSlots = c_eventSlots;

  // Creates the store once; a second call does nothing.
  static void Startup();
  // Destroys the store with its events; callbacks still waiting are dropped.
  static void Shutdown();
  static bool IsStarted();
  // Counts the stores started so far: a callback bound in one store leaves the events of another alone.
  static unsigned int GetGeneration();

  // The event of that name, registered in the first free slot when new; null when all slots are taken.
  // Without a store the program stops.
  static gmEvent* RegisterEvent(const qorString& name);
  // Puts the callback on the event's list, directly behind its first waiter; with all 400 entries in use
  // the program stops.
  static void WaitEvent(gmEvent* event, gmEventCallbackBase* callback);
  // Takes the callback's first entry off the event's list; nothing when it does not wait there.
  static void UnwaitEvent(gmEvent* event, gmEventCallbackBase* callback);
  // The callback holds an entry in the event's list.
  static bool IsWaiting(const gmEvent* event, const gmEventCallbackBase* callback);
  // Entries not in use (for tests and the debug display).
  static int GetFreeWaitEntryCount();
};
