// The event queue's test entry points: back to its power-on state, and an observer of poll points.
// Kept out of the door: only tests call them.
#pragma once
#include "platform/ee/EE_Poll.h"

namespace platform::ee {

// Drops every queued event, enables interrupts and sets the time back to 0.
void ResetEvents();

// Called at the start of every poll point (test stand-ins that act once per poll); null removes it.
void SetIdleObserver(void (*observer)());

}  // namespace platform::ee
