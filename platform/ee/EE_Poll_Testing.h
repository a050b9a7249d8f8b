// The event queue's test entry point: back to its power-on state.
// Kept out of the door: only tests call them.
#pragma once
#include "platform/ee/EE_Poll.h"

namespace platform::ee {

// Drops every queued event, enables interrupts and sets the time back to 0.
void ResetEvents();

}  // namespace platform::ee
