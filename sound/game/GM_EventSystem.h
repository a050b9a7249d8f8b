// The store of the game's named events: 250 slots, an event registered by name on first use, and the
// callbacks waiting on each.
#pragma once
#include "foundation/support/QOR_String.h"

class gmEvent;
class gmEventCallbackBase;

class gmEventSystem {
 public:
  static constexpr int kEventSlots = 250;

  // Creates the store once; a second call does nothing.
  static void Startup();
  // Destroys the store and its events.
  static void Shutdown();
  static bool IsStarted();

  // The event of that name, registered in the first free slot when new; null when all slots are taken.
  // Without a store the program stops.
  static gmEvent* RegisterEvent(const qorString& name);
  static void WaitEvent(gmEvent* event, gmEventCallbackBase* callback);
  static void UnwaitEvent(gmEvent* event, gmEventCallbackBase* callback);
};
